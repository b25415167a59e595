#pragma once
// The pictures the backlit view shows: the picture the lithophane is made of
// and what it shows with a light behind it, both as 8-bit gray images of at
// most a screenful.
#include <QImage>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante {

// Pictures larger than this on their longer side are shown by every n-th
// pixel: the view is a few hundred pixels wide.
inline constexpr int kBacklitLargestSide = 1024;

// The picture's brightness, one gray level per pixel as the lithophane reads it.
QImage pictureImage(const HeightRaster& raster);
// The brightness the plate shows at each of those pixels (backlitByLevel).
QImage backlitImage(const HeightRaster& raster, const LithophaneSettings& settings);

}  // namespace korvante
