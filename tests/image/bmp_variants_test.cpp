/*
 * Builds the same 5 x 3 picture as bitmaps in many encodings: 1-, 4- and 8-bit palettes,
 * run-length 4 and 8, 16-bit 5-5-5 and 5-6-5, 24 and 32 bits, bit-field masks, top-down rows and
 * the OS/2 core header. Each bitmap is written to a temporary file, loaded by path, and every
 * pixel's gray is compared with the gray expected for the palette entry or colour it shows. Each
 * case pairs a builder from the fixtures with the index pattern it encodes, a table from index to
 * gray, and the picture type expected.
 */
#include <gtest/gtest.h>

#include <functional>

#include "image/load_picture.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

// One 5 x 3 picture (odd width, so rows carry padding) in four colours.
const IndexRows kIndices = {
    {0, 1, 2, 3, 1},
    {3, 2, 1, 0, 0},
    {1, 1, 3, 2, 0},
};
// Entries 0 to 3 are black, white, red and yellow, matching the indices in kIndices.
const std::vector<Rgb> kFourColours = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {255, 255, 0}};
// gray of black, white, red and yellow: 0, 255, 255/3 and 510/3.
const std::vector<int> kFourColourGrays = {0, 255, 85, 170};
// Qt widens a 5-bit channel by shifting (31 -> 248) and a 6-bit one likewise
// (63 -> 252): white 5-5-5 is 248, red 248/3, yellow 496/3; in 5-6-5 white
// is 748/3 and yellow 500/3.
const std::vector<int> k555Grays = {0, 248, 82, 165};
// The expected grays are the channel sum divided by 3 and truncated: 5-6-5 white is (248 + 252 +
// 248) / 3 = 249.33, stored as 249, and yellow 500 / 3 = 166.67, stored as 166.
const std::vector<int> k565Grays = {0, 249, 82, 166};

// Keeps only the index bits a narrow palette can hold: with mask 1, index 2 becomes 0 and index 3
// becomes 1.
IndexRows masked(const IndexRows& rows, std::uint8_t mask)
{
    IndexRows out = rows;
    for (auto& row : out)
        for (auto& v : row)
            v &= mask;
    return out;
}

// Turns index rows into colour rows for the builders that store pixels directly rather than
// through a palette.
RgbRows colours(const IndexRows& rows, const std::vector<Rgb>& palette)
{
    RgbRows out;
    for (const auto& row : rows) {
        out.emplace_back();
        for (std::uint8_t i : row)
            out.back().push_back(palette[i]);
    }
    return out;
}

// A 256-entry palette in which entry i is gray i. It is the only case expected to load as
// Grayscale.
std::vector<Rgb> grayRamp()
{
    std::vector<Rgb> ramp;
    for (int i = 0; i < 256; ++i)
        ramp.push_back({std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    return ramp;
}

struct BmpCase {
    const char* name;
    std::function<Bytes()> make;
    IndexRows pattern;              // which entry each pixel shows
    std::vector<int> grayOfEntry;  // expected gray of each entry
    PictureType type;
};

class BmpVariant : public ::testing::TestWithParam<BmpCase> {};

// The bitmap is loaded from a real file, so the picture's file name can be checked against that
// path.
TEST_P(BmpVariant, LoadsWithTheRightGrayPixels)
{
    const BmpCase& c = GetParam();
    TempDir folder;
    const std::string path = folder.write("picture.bmp", c.make());

    const Picture picture = loadPictureFile(path);

    ASSERT_EQ(picture.raster.width(), 5);
    ASSERT_EQ(picture.raster.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.raster.at(x, y), c.grayOfEntry[c.pattern[y][x]]) << "pixel " << x << "," << y;
    EXPECT_EQ(picture.type, c.type);
    EXPECT_DOUBLE_EQ(picture.aspectRatio, 5.0 / 3.0);
    EXPECT_EQ(picture.fileName, path);
}

// Ramp indices 0, 60, 120 and 180 pick grays of the same value from grayRamp.
const IndexRows kRamp = {
    {0, 60, 120, 180, 60},
    {180, 120, 60, 0, 0},
    {60, 60, 180, 120, 0},
};
// With the gray ramp, each entry's gray equals its index.
std::vector<int> identity()
{
    std::vector<int> v(256);
    for (int i = 0; i < 256; ++i)
        v[i] = i;
    return v;
}

// palette1 shows the masked pattern with red as entry 0 (gray 255 / 3 = 85) and white as entry 1;
// every other case shows kIndices.
INSTANTIATE_TEST_SUITE_P(
    Bitmaps, BmpVariant,
    ::testing::Values(
        BmpCase{"palette1", [] { return indexedBmp(1, {{255, 0, 0}, {255, 255, 255}}, masked(kIndices, 1)); },
                masked(kIndices, 1), {85, 255}, PictureType::Color},
        BmpCase{"palette4", [] { return indexedBmp(4, kFourColours, kIndices); }, kIndices,
                kFourColourGrays, PictureType::Color},
        BmpCase{"palette8", [] { return indexedBmp(8, kFourColours, kIndices); }, kIndices,
                kFourColourGrays, PictureType::Color},
        BmpCase{"palette8_gray_ramp", [] { return indexedBmp(8, grayRamp(), kRamp); }, kRamp,
                identity(), PictureType::Grayscale},
        BmpCase{"palette8_top_down", [] { return indexedBmp(8, kFourColours, kIndices, true); },
                kIndices, kFourColourGrays, PictureType::Color},
        BmpCase{"rle8", [] { return rleBmp(8, kFourColours, kIndices); }, kIndices, kFourColourGrays,
                PictureType::Color},
        BmpCase{"rle4", [] { return rleBmp(4, kFourColours, kIndices); }, kIndices, kFourColourGrays,
                PictureType::Color},
        BmpCase{"rgb555", [] { return rgb555Bmp(colours(kIndices, kFourColours)); }, kIndices,
                k555Grays, PictureType::Color},
        BmpCase{"rgb565_bitfields", [] { return rgb565Bmp(colours(kIndices, kFourColours)); },
                kIndices, k565Grays, PictureType::Color},
        BmpCase{"rgb24", [] { return trueColourBmp(24, colours(kIndices, kFourColours)); }, kIndices,
                kFourColourGrays, PictureType::Color},
        BmpCase{"rgb24_top_down",
                [] { return trueColourBmp(24, colours(kIndices, kFourColours), true); }, kIndices,
                kFourColourGrays, PictureType::Color},
        BmpCase{"rgb32", [] { return trueColourBmp(32, colours(kIndices, kFourColours)); }, kIndices,
                kFourColourGrays, PictureType::Color},
        BmpCase{"rgb32_bitfields_rgbx", [] { return rgbxMasks32Bmp(colours(kIndices, kFourColours)); },
                kIndices, kFourColourGrays, PictureType::Color},
        BmpCase{"os2_core_header", [] { return os2Bmp(colours(kIndices, kFourColours)); }, kIndices,
                kFourColourGrays, PictureType::Color}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvante::test
