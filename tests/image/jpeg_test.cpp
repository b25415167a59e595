/*
 * Checks how JPEG files of each colour layout turn into grays and which picture type they give.
 * Most cases encode two flat blocks side by side and expect exact grays in each half. Others check
 * that one coloured pixel makes a colour image, and that the bytes choose the reader whatever the
 * file's extension.
 */
#include <gtest/gtest.h>

#include <functional>

#include "image/load_picture.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

// 16 x 8: two flat 8 x 8 blocks, which survive compression at quality 100
// unchanged, so the decoded values are known exactly.
Bytes twoBlocks(int components, const Bytes& left, const Bytes& right, const JpegOptions& options = {})
{
    // The left eight columns copy left's components and the right eight copy right's, so each
    // argument needs exactly as many bytes as there are components.
    Bytes samples;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const Bytes& pixel = x < 8 ? left : right;
            samples.insert(samples.end(), pixel.begin(), pixel.end());
        }
    return encodeJpeg(16, 8, components, samples, options);
}

struct JpegCase {
    const char* name;
    std::function<Bytes()> make;
    int leftGray;
    int rightGray;
    const char* typeText;
};

class JpegColourSpace : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegColourSpace, DecodesToTheRightGrays)
{
    const JpegCase& c = GetParam();
    TempDir folder;
    const std::string path = folder.write("picture.jpg", c.make());

    const Picture picture = loadPictureFile(path);

    ASSERT_EQ(picture.raster.width(), 16);
    ASSERT_EQ(picture.raster.height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(picture.raster.at(x, y), x < 8 ? c.leftGray : c.rightGray) << x << "," << y;
    EXPECT_STREQ(pictureTypeText(picture.type), c.typeText);
    // 16 wide by 8 high gives an aspect ratio of exactly 2.
    EXPECT_DOUBLE_EQ(picture.aspectRatio, 2.0);
}

// Neutral RGB blocks, plain, subsampled or progressive, must come back with a gray type; pure
// black beside pure white gives Black/white.
INSTANTIATE_TEST_SUITE_P(
    Jpegs, JpegColourSpace,
    ::testing::Values(
        JpegCase{"grayscale", [] { return twoBlocks(1, {40}, {200}); }, 40, 200, "Grayscale"},
        JpegCase{"neutral_colour_is_not_a_colour_image",
                 [] { return twoBlocks(3, {0, 0, 0}, {255, 255, 255}); }, 0, 255, "Black/white"},
        JpegCase{"neutral_colour_subsampled",
                 [] { return twoBlocks(3, {90, 90, 90}, {30, 30, 30}, {100, false, false}); }, 90, 30,
                 "Grayscale"},
        JpegCase{"neutral_colour_progressive",
                 [] { return twoBlocks(3, {90, 90, 90}, {30, 30, 30}, {100, true, true}); }, 90, 30,
                 "Grayscale"},
        // Adobe CMYK is stored inverted: 255 means no ink. half black gives
        // gray 128; full cyan leaves green and blue, (0 + 255 + 255) / 3.
        JpegCase{"adobe_cmyk", [] { return twoBlocks(4, {255, 255, 255, 128}, {0, 255, 255, 255}); },
                 128, 170, "Color image"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JpegColour, OneColouredPixelAmongNeutralOnesMakesAColourImage)
{
    // A 16 x 16 mid-gray picture (128 in each channel) with one red pixel at (3, 3).
    Bytes samples;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool red = x == 3 && y == 3;
            samples.insert(samples.end(), {std::uint8_t(red ? 255 : 128), std::uint8_t(red ? 0 : 128),
                                           std::uint8_t(red ? 0 : 128)});
        }
    TempDir folder;
    const std::string path = folder.write("one-red.jpg", encodeJpeg(16, 16, 3, samples));

    const Picture picture = loadPictureFile(path);

    EXPECT_STREQ(pictureTypeText(picture.type), "Color image");
    // Only the bottom-right 8 x 8 block, away from the red pixel, must decode to exactly 128.
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            ASSERT_EQ(picture.raster.at(x, y), 128) << x << "," << y;
}

class JpegFileName : public ::testing::TestWithParam<const char*> {};

TEST_P(JpegFileName, ContentDecidesTheReader)
{
    TempDir folder;
    const std::string path = folder.write(GetParam(), twoBlocks(1, {40}, {200}));

    const Picture picture = loadPictureFile(path);

    EXPECT_EQ(picture.raster.at(0, 0), 40);
    EXPECT_EQ(picture.raster.at(15, 7), 200);
    EXPECT_EQ(picture.fileName, path);
}

// The same JPEG bytes are stored under JPEG, BMP and PNG extensions and under no extension, and
// must decode alike each time.
INSTANTIATE_TEST_SUITE_P(Names, JpegFileName,
                         ::testing::Values("photo.jpg", "photo.JPG", "photo.jpeg", "photo.bmp",
                                           "photo.png", "photo"));

}  // namespace
}  // namespace korvante::test
