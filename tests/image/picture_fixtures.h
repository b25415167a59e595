#pragma once
// picture files made by the tests themselves: bitmaps built byte by byte,
// JPEGs compressed with libjpeg, all in a temporary folder.
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace korvante::test {

using Bytes = std::vector<std::uint8_t>;
using IndexRows = std::vector<std::vector<std::uint8_t>>;  // top row first

struct Rgb {
    std::uint8_t r, g, b;
};
using RgbRows = std::vector<std::vector<Rgb>>;  // top row first

Bytes readBytes(const std::string& path);

// Palette bitmaps of 1, 4 or 8 bits; topDown stores the rows top first.
Bytes indexedBmp(int bits, const std::vector<Rgb>& palette, const IndexRows& rows,
                 bool topDown = false);
// run-length bitmaps (bits 8 or 4); rows of odd number use absolute mode.
Bytes rleBmp(int bits, const std::vector<Rgb>& palette, const IndexRows& rows);
// A run-length bitmap whose coded stream is given as it is (codes that skip
// pixels, end of bitmap early); the end-of-bitmap code is not added.
Bytes rleBmpWithStream(int bits, const std::vector<Rgb>& palette, int width, int height,
                       const Bytes& stream);
// 24 and 32 bits without masks.
Bytes trueColourBmp(int bits, const RgbRows& rows, bool topDown = false);
// 16-bit 5-5-5 without masks; channels must be 0 or 255.
Bytes rgb555Bmp(const RgbRows& rows);
// 16-bit 5-6-5 with BI_BITFIELDS masks; channels must be 0 or 255.
Bytes rgb565Bmp(const RgbRows& rows);
// 32-bit with BI_BITFIELDS masks in R, G, B, unused byte order (from the top).
Bytes rgbxMasks32Bmp(const RgbRows& rows);
// The 12-byte OS/2 header with 24-bit pixels.
Bytes os2Bmp(const RgbRows& rows);
// Only the two headers of a 24-bit bitmap announcing width x height.
Bytes bmpHeaderOnly(std::int32_t width, std::int32_t height);

struct JpegOptions {
    int quality = 100;
    bool progressive = false;
    bool fullChroma = true;  // no chroma subsampling
    bool arithmetic = false;  // arithmetic instead of Huffman coding
};
// components 1 (gray), 3 (RGB in, YCbCr stored), 4 (CMYK stored with the
// Adobe marker) or 2 (an unnamed colour space); samples row by row.
Bytes encodeJpeg(int width, int height, int components, const Bytes& samples,
                 const JpegOptions& options = {});

// A well-formed PNG, 8-bit gray, whose header announces width x height.
Bytes pngHeaderAnnouncing(std::uint32_t width, std::uint32_t height);

// A PNG of any kind libpng writes, with pseudo-random samples from seed.
struct PngKind {
    int colourType;  // PNG_COLOR_TYPE_*
    int bitDepth;
    bool interlaced = false;
    bool transparency = false;  // a tRNS chunk (palette alphas or a colour key)
};
Bytes encodePng(int width, int height, const PngKind& kind, std::uint32_t seed = 1);

// b with a chunk of type and data inserted before the first IDAT; length
// replaces the stored length when given (the CRC stays that of the data).
Bytes withPngChunk(Bytes b, const char* type, const Bytes& data, std::int64_t length = -1);

}  // namespace korvante::test
