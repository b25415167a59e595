#pragma once
// What a lithophane comes to before it is written: its extent in space, its
// triangles, and how thin and thick the picture makes it.
#include <cstdint>

#include "relief/height_raster.h"
#include "relief/quad.h"
#include "relief/relief_settings.h"

namespace korvante {

struct LithophaneFigures {
    Point3D low;   // the corner of the bounding box with the smallest coordinates
    Point3D high;  // and the one with the largest
    std::int64_t triangles = 0;
    std::int64_t vertices = 0;
    double thinnest = 0.0;  // under the picture's brightest pixel
    double thickest = 0.0;  // under its darkest
    // The extras as the plate makes them; 0 where it has none.
    double band = 0.0;          // the frame's height above and below the picture
    double cornerRadius = 0.0;
    double standDepth = 0.0;    // the foot's extent front to back
    double standHeight = 0.0;   // and below the panel
    double hangerHole = 0.0;    // the hole's diameter
};

// Throws Error when the settings make no lithophane of the picture.
LithophaneFigures lithophaneFigures(const Picture& picture, const ReliefSettings& settings);

}  // namespace korvante
