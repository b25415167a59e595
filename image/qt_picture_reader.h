#pragma once
// BMP (and, for comparison in tests, PNG) through QImageReader, reduced to
// gray as the rows are copied.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "relief/height_raster.h"

namespace korvante {

// bytes hold the whole file, format is the Qt format name the content was
// recognised as ("bmp", "png"). Returns raster and gray statistics; throws
// ImageError naming path. decoded, when given, is called once the bytes are
// no longer read, before the raster is made, so that their owner may free
// them.
Picture readQtPicture(std::span<const std::uint8_t> bytes, const std::string& path,
                      const char* format, const std::function<void()>& decoded = {});

}  // namespace korvante
