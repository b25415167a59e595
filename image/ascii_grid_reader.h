#pragma once
// The ESRI ASCII grid (.asc): a header of keywords and numbers, then the
// heights as text, the northern row first.
#include <cstdint>
#include <span>
#include <string>

#include "relief/height_raster.h"

namespace korvante {

// bytes hold the whole file. The header names ncols, nrows and cellsize and
// may name xllcorner or xllcenter, yllcorner or yllcenter and NODATA_value,
// in any order and letter case; the first number after a value starts the
// heights. They are read twice: their range first, without any memory for
// the grid, then each spread linearly over the levels; the no-data value,
// NaN and infinities leave their cells out. The result is an elevation grid
// (Picture::grid) of the header's cell size. Throws ImageError naming path
// and, where it helps, the line: an unknown keyword, a value that is no
// number, a missing ncols, nrows or cellsize, a size beyond the limits,
// fewer or more heights than the header announces, no height at all.
Picture readAsciiGrid(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace korvante
