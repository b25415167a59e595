#pragma once
// A lithophane's plate laid out in plate coordinates (see plate_shape.h):
// where the pixel centres lie across and up, how thick the plate is under
// each sample level, and the frame around the picture.
#include <cstdint>
#include <optional>
#include <vector>

#include "relief/height_raster.h"
#include "relief/lithophane/plate_shape.h"
#include "relief/relief_settings.h"

namespace korvante {

struct Plate {
    // Throws Error when the picture and the settings make no plate.
    Plate(const Picture& picture, const ReliefSettings& settings);

    const HeightRaster* raster;
    std::int32_t width;   // pixels across
    std::int32_t height;  // pixels up
    bool wraps;           // a cylinder: the last column joins the first
    std::vector<double> columnS;  // s of each pixel column
    std::vector<double> rowT;     // t of each pixel row, row 0 highest
    std::vector<double> thicknessByLevel;
    bool framed;
    double frameThickness;
    // Whether the frame stands at least as thick as every pixel; otherwise
    // it is at most as thin as every pixel.
    bool frameHigh;
    double lowS;   // the plate's left and right ends (those of the frame)
    double highS;
    double bottomT;  // its lower and upper ends
    double topT;
    double band;     // the frame's height below and above the picture
    PlateShape shape;

    // The extras of a flat framed panel, each left out where it does not
    // fit: the radius is at most the frame's width and band; a wrapped or
    // bent plate has none of them.
    double cornerRadius = 0.0;
    bool roundLowerCorners = false;  // not where a foot stands
    // A block the panel stands on, below its lower edge across its whole
    // width, centred on the plate's thickness.
    struct Foot {
        double height;  // below the lower edge, along t
        double back;    // w of its back (below 0) and its front
        double front;
    };
    std::optional<Foot> foot;
    // A tab above the upper edge, as thick as the frame, with a round hole
    // for a nail: a half disc on a half square, centred on the hole.
    struct Tab {
        double centreS;
        double halfWidth;   // the tab's half width; the hole's centre lies this far above topT
        double holeRadius;
    };
    std::optional<Tab> tab;
    // The thickest the plate stands anywhere (frame or picture).
    double deepest = 0.0;

    double thickness(std::int32_t row, std::int32_t column) const
    {
        return thicknessByLevel[raster->at(column, row)];
    }

private:
    void addExtras(const ReliefSettings& settings);
};

}  // namespace korvante
