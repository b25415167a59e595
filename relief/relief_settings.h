#pragma once
// The settings a relief pass reads. A pass takes one ReliefSettings by value
// at its start, so nothing the user changes meanwhile can reach it.
#include <cstdint>
#include <optional>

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
// its optional box, written as pieces or closed into a solid; a lithophane is
// a thin plate whose thickness follows the picture, to be lit from behind.
enum class ModelShape : std::uint8_t { Relief, Lithophane };

// How a lithophane's plate is bent: flat, around part of a circle, or around
// the whole of it with the picture's two ends joined.
enum class PlateForm : std::uint8_t { Flat, Arc, Cylinder };

// How brightness becomes thickness: linearly, or so that the light let
// through matches the picture's (see relief/lithophane/light_mapping.h).
enum class LightMapping : std::uint8_t { Linear, True };

struct LithophaneSettings {
    PlateForm form = PlateForm::Flat;
    double arcAngle = 120.0;  // degrees the arc spans, frame included
    bool pictureInside = false;  // the picture on the concave side of an arc or cylinder
    double thinnest = 0.8;    // under white
    double thickest = 3.0;    // under black
    LightMapping light = LightMapping::Linear;
    double transmittance = 0.5;  // of 1 mm of the material, for LightMapping::True
    double frameWidth = 3.0;     // 0: no frame
    // None: as thick as the thickest part of the picture.
    std::optional<double> frameThickness;
    // None: the frame's bands above and below the picture are as high as
    // the frame is wide (on a cylinder the frame is nothing but them).
    std::optional<double> bandHeight;
    // The extras of a flat framed panel; a plate they do not fit leaves them
    // out (see relief/lithophane/plate.h), the front ends refuse them first.
    double cornerRadius = 0.0;  // 0: square corners
    bool stand = false;         // a foot along the lower edge
    bool hanger = false;        // a tab with a hole at the top
    // None: every pixel's thickness kept (the full grid); else the plate is
    // simplified so that each pixel centre stays within this thickness of it.
    std::optional<double> maxError;

    bool operator==(const LithophaneSettings&) const = default;
};

inline constexpr ValueRange kPlateThicknessRange{0.1, 100.0};
inline constexpr ValueRange kArcAngleRange{1.0, 359.0};
inline constexpr ValueRange kTransmittanceRange{0.01, 0.99};
inline constexpr ValueRange kFrameWidthRange{0.0, 1000.0};
inline constexpr ValueRange kBandHeightRange{0.01, 1000.0};
inline constexpr ValueRange kCornerRadiusRange{0.0, 1000.0};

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
    LithophaneSettings lithophane;  // read for ModelShape::Lithophane only
};

}  // namespace korvante
