#pragma once
// PNG through libpng, with limits on what a file may make it allocate, one
// row at a time and reduced to gray as each row arrives.
#include <cstdint>
#include <span>
#include <string>

#include "relief/height_raster.h"

namespace korvante {

// bytes hold the whole file. Every chunk must fit in the file before libpng
// sees it; ancillary chunks (texts, profiles, palettes of suggestions) are
// skipped unread, as nothing here uses them. The gray of each pixel of an
// 8-bit file is what QImage's PNG reading gives followed by our gray
// conversion; a 16-bit file keeps its 65,536 levels, its colours reduced to
// gray with the same weights at 16 bits, and alpha or a colour key plays no
// part. Throws
// ImageError naming path with libpng's reason; libpng prints nothing.
Picture readPngPicture(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace korvante
