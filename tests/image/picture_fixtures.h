#pragma once
// Picture files made by the tests themselves: bitmaps built byte by byte,
// JPEGs compressed with libjpeg, all in a temporary folder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace korvante::test {

using Bytes = std::vector<std::uint8_t>;
using IndexRows = std::vector<std::vector<std::uint8_t>>;  // top row first

struct Rgb {
    std::uint8_t R, G, B;
};
using RgbRows = std::vector<std::vector<Rgb>>;  // top row first

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Absolute path of name inside the folder.
    std::string File(const std::string& name) const;
    // Writes bytes to name and returns its absolute path.
    std::string Write(const std::string& name, const Bytes& bytes) const;

private:
    std::filesystem::path path_;
};

Bytes ReadBytes(const std::string& path);

// Palette bitmaps of 1, 4 or 8 bits; topDown stores the rows top first.
Bytes IndexedBmp(int bits, const std::vector<Rgb>& palette, const IndexRows& rows,
                 bool topDown = false);
// Run-length bitmaps (bits 8 or 4); rows of odd number use absolute mode.
Bytes RleBmp(int bits, const std::vector<Rgb>& palette, const IndexRows& rows);
// 24 and 32 bits without masks.
Bytes TrueColourBmp(int bits, const RgbRows& rows, bool topDown = false);
// 16-bit 5-5-5 without masks; channels must be 0 or 255.
Bytes Rgb555Bmp(const RgbRows& rows);
// 16-bit 5-6-5 with BI_BITFIELDS masks; channels must be 0 or 255.
Bytes Rgb565Bmp(const RgbRows& rows);
// 32-bit with BI_BITFIELDS masks in R, G, B, unused byte order (from the top).
Bytes RgbxMasks32Bmp(const RgbRows& rows);
// The 12-byte OS/2 header with 24-bit pixels.
Bytes Os2Bmp(const RgbRows& rows);
// Only the two headers of a 24-bit bitmap announcing width x height.
Bytes BmpHeaderOnly(std::int32_t width, std::int32_t height);

struct JpegOptions {
    int Quality = 100;
    bool Progressive = false;
    bool FullChroma = true;  // no chroma subsampling
};
// components 1 (gray), 3 (RGB in, YCbCr stored), 4 (CMYK stored with the
// Adobe marker) or 2 (an unnamed colour space); samples row by row.
Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples,
                 const JpegOptions& options = {});

// A well-formed PNG, 8-bit gray, whose header announces width x height.
Bytes PngHeaderAnnouncing(std::uint32_t width, std::uint32_t height);

}  // namespace korvante::test
