#pragma once
// Checks a Windows bitmap's header against the file before anything is
// decoded. QImage accepts a bitmap whose pixel data is cut short and fills the
// missing rows with whatever memory held, and it would allocate whatever size
// the header claims; both are caught here, and kinds no reader here handles
// are named.
#include <cstdint>
#include <span>
#include <string>

namespace korvante {

struct BmpLayout {
    std::uint32_t infoSize = 0;
    std::uint32_t pixelOffset = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // absolute value
    bool topDown = false;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t colourCount = 0;  // palette entries, 0 without palette

    bool runLength() const;
};

// bytes start with "BM"; path names the file in errors. Throws ImageError
// when the header is incomplete or of a kind no reader here decodes, the size
// is outside the limits, or the pixel data ends before the header says it
// does (for RLE bitmaps: before the end of the run-length stream).
BmpLayout checkBmp(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace korvante
