#pragma once
// The settings a relief pass reads. A pass takes one ReliefSettings by value
// at its start, so nothing the user changes meanwhile can reach it.
#include <cstdint>

namespace korvante {

// The five numeric settings, with the defaults of the desktop program's fields.
struct ReliefDimensions {
    double borderWidth = 3.0;         // border width of the box, 0..99
    double width = 50.0;      // relief width in X, 0.01..10000
    double reliefDepth = 3.0;        // relief height span in Z, 0.01..1000
    double boxDepth = 5.0;  // total box depth, 0.01..999
    std::int32_t decimals = 4;  // decimals written by STL ASCII and IGES, 0..9
};

// Value ranges shared by the desktop fields and the command-line options.
struct ValueRange {
    double min;
    double max;
};
inline constexpr ValueRange kBorderWidthRange{0.0, 99.0};
inline constexpr ValueRange kWidthRange{0.01, 10000.0};
inline constexpr ValueRange kReliefDepthRange{0.01, 1000.0};
inline constexpr ValueRange kBoxDepthRange{0.01, 999.0};
inline constexpr int kDecimalsMin = 0;
inline constexpr int kDecimalsMax = 9;

// Everything else the pass reads from the desktop program's switches.
struct ReliefSettings {
    ReliefDimensions dimensions;
    bool closedBox = true;       // "Cube": close the relief into a box
    bool embossed = false;      // "embossed": box top at Z = 0, relief above it
    bool ignoreWhite = false;  // "Ignore white pixel": cells with a white corner are left out
    bool mergeFlatRuns = false;   // "Optimisation": merge flat runs of a row
    bool darkIsHigh = true;   // dark pixels high; false means dark pixels low
    bool watertight = false;  // "Watertight solid": a closed solid instead of open pieces
    int unitIndex = 0;         // 0 "mm", 1 "inch"
    // "Simplify": the solid's top as few triangles as keep every pixel centre
    // within maxError (output units) of its height; maxTriangles > 0 caps the
    // whole solid's triangles as well, whichever is reached first.
    bool simplify = false;
    double maxError = 0.0;
    std::uint64_t maxTriangles = 0;
};

// When the box is recessed, a total depth below the relief depth would put the
// base above the relief; the desktop program raises it to the depth.
inline void keepTotalDepthAtLeastDepth(ReliefSettings& s)
{
    if (!s.embossed && s.dimensions.boxDepth < s.dimensions.reliefDepth)
        s.dimensions.boxDepth = s.dimensions.reliefDepth;
}

}  // namespace korvante
