#pragma once
// A lithophane's plate laid out in plate coordinates (see plate_shape.h):
// where the pixel centres lie across and up, how thick the plate is under
// each sample level, and the frame around the picture.
#include <cstdint>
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
    PlateShape shape;

    double thickness(std::int32_t row, std::int32_t column) const
    {
        return thicknessByLevel[raster->at(column, row)];
    }
};

}  // namespace korvante
