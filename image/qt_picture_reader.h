#pragma once
// BMP (and, for comparison in tests, PNG) through QImageReader, reduced to
// gray as the rows are copied.
#include <cstdint>
#include <span>
#include <string>

#include "relief/height_raster.h"

namespace korvante {

// bytes hold the whole file, format is the Qt format name the content was
// recognised as ("bmp", "png"). Returns raster and gray statistics; throws
// ImageError naming path.
Picture readQtPicture(std::span<const std::uint8_t> bytes, const std::string& path,
                      const char* format);

}  // namespace korvante
