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

// The unit the model's numbers are in; IGES, 3MF and the status lines name it.
enum class LengthUnit : std::uint8_t { Millimetre, Inch };

// What kind of object the picture becomes. A relief is the height field with
// its optional box, written as pieces or closed into a solid; further shapes
// extend this list and get their own model builder.
enum class ModelShape : std::uint8_t { Relief };

// Everything else the pass reads from the desktop program's switches. A front
// end fills in what the user chose; normaliseSettings (relief/settings_rules.h)
// applies the rules between the fields before anything is built.
struct ReliefSettings {
    ModelShape shape = ModelShape::Relief;
    ReliefDimensions dimensions;
    bool closedBox = true;       // "Cube": close the relief into a box
    bool embossed = false;      // "embossed": box top at Z = 0, relief above it
    bool ignoreWhite = false;  // "Ignore white pixel": cells with a white corner are left out
    bool mergeFlatRuns = false;   // "Optimisation": merge flat runs of a row
    bool darkIsHigh = true;   // dark pixels high; false means dark pixels low
    bool watertight = false;  // "Watertight solid": a closed solid instead of open pieces
    LengthUnit unit = LengthUnit::Millimetre;
    // "Simplify": the solid's top as few triangles as keep every pixel centre
    // within maxError (output units) of its height; maxTriangles > 0 caps the
    // whole solid's triangles as well, whichever is reached first. Only the
    // solid has a top to simplify.
    bool simplify = false;
    double maxError = 0.0;
    std::uint64_t maxTriangles = 0;
};

}  // namespace korvante
