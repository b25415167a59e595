#pragma once
// Run-length coded bitmaps (RLE8, RLE4), decoded here rather than by QImage:
// the codes that skip pixels (end of line, delta, end of bitmap) leave them
// as QImage found its memory, so the same file gave different pictures.
#include <cstdint>
#include <span>
#include <string>

#include "image/bmp_check.h"
#include "relief/height_raster.h"

namespace korvante {

// layout comes from checkBmp() and is run-length coded. Pixels the stream
// skips take palette index 0; indices beyond the palette are black, as
// QImage shows them.
Picture readRleBmp(std::span<const std::uint8_t> bytes, const BmpLayout& layout,
                   const std::string& path);

}  // namespace korvante
