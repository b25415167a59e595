#pragma once
// TIFF through libtiff, from the bytes in memory, row by row or band of
// tiles by band: pictures of 8 or 16 bits keep their levels, wider integers
// and floats are heights spread over 65,536 levels, and a GeoTIFF gives its
// cell size and no-data value.
#include <cstdint>
#include <span>
#include <string>

#include "relief/height_raster.h"

namespace korvante {

// bytes hold the whole file; the first image is read. Gray, RGB and palette
// samples of 8 and 16 bits unsigned become levels as a PNG's do (colours
// reduced to (R + G + B) div 3, alpha playing no part, min-is-white turned
// over). Signed and 32-bit integers, 32- and 64-bit floats, and every file
// with a no-data value (GDAL's tag 42113) are read twice: their range first,
// then each value spread linearly over the levels; NaN, infinities and the
// no-data value take the top level and mark the raster as holding no-data.
// A float TIFF or a GeoTIFF is an elevation grid (Picture::grid), its cell
// size the pixel scale (tag 33550) unless its model is geographic. Throws
// ImageError naming path: a size beyond the limits before anything is
// allocated for the pixels, samples or a colour model not supported, a
// damaged tag, a strip or tile too large to hold, libtiff's reason for data
// it cannot decode, a grid without any height.
Picture readTiffPicture(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace korvante
