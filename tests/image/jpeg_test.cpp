#include <gtest/gtest.h>

#include <functional>

#include "image/load_picture.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

// 16 x 8: two flat 8 x 8 blocks, which survive compression at quality 100
// unchanged, so the decoded values are known exactly.
Bytes TwoBlocks(int components, const Bytes& left, const Bytes& right, const JpegOptions& options = {})
{
    Bytes samples;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const Bytes& pixel = x < 8 ? left : right;
            samples.insert(samples.end(), pixel.begin(), pixel.end());
        }
    return EncodeJpeg(16, 8, components, samples, options);
}

struct JpegCase {
    const char* Name;
    std::function<Bytes()> Make;
    int LeftGray;
    int RightGray;
    const char* TypeText;
};

class JpegColourSpace : public ::testing::TestWithParam<JpegCase> {};

TEST_P(JpegColourSpace, DecodesToTheRightGrays)
{
    const JpegCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Write("picture.jpg", c.Make());

    const TPicture picture = LoadPictureFile(path);

    ASSERT_EQ(picture.Raster.Width(), 16);
    ASSERT_EQ(picture.Raster.Height(), 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(picture.Raster.At(x, y), x < 8 ? c.LeftGray : c.RightGray) << x << "," << y;
    EXPECT_STREQ(PictureTypeText(picture.Type), c.TypeText);
    EXPECT_DOUBLE_EQ(picture.AspectRatio, 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Jpegs, JpegColourSpace,
    ::testing::Values(
        JpegCase{"grayscale", [] { return TwoBlocks(1, {40}, {200}); }, 40, 200, "Grayscale"},
        JpegCase{"neutral_colour_is_not_a_colour_image",
                 [] { return TwoBlocks(3, {0, 0, 0}, {255, 255, 255}); }, 0, 255, "Black/white"},
        JpegCase{"neutral_colour_subsampled",
                 [] { return TwoBlocks(3, {90, 90, 90}, {30, 30, 30}, {100, false, false}); }, 90, 30,
                 "Grayscale"},
        JpegCase{"neutral_colour_progressive",
                 [] { return TwoBlocks(3, {90, 90, 90}, {30, 30, 30}, {100, true, true}); }, 90, 30,
                 "Grayscale"},
        // Adobe CMYK is stored inverted: 255 means no ink. Half black gives
        // gray 128; full cyan leaves green and blue, (0 + 255 + 255) / 3.
        JpegCase{"adobe_cmyk", [] { return TwoBlocks(4, {255, 255, 255, 128}, {0, 255, 255, 255}); },
                 128, 170, "Color image"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(JpegColour, OneColouredPixelAmongNeutralOnesMakesAColourImage)
{
    Bytes samples;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool red = x == 3 && y == 3;
            samples.insert(samples.end(), {std::uint8_t(red ? 255 : 128), std::uint8_t(red ? 0 : 128),
                                           std::uint8_t(red ? 0 : 128)});
        }
    TempFolder folder;
    const std::string path = folder.Write("one-red.jpg", EncodeJpeg(16, 16, 3, samples));

    const TPicture picture = LoadPictureFile(path);

    EXPECT_STREQ(PictureTypeText(picture.Type), "Color image");
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            ASSERT_EQ(picture.Raster.At(x, y), 128) << x << "," << y;
}

class JpegFileName : public ::testing::TestWithParam<const char*> {};

TEST_P(JpegFileName, ContentDecidesTheReader)
{
    TempFolder folder;
    const std::string path = folder.Write(GetParam(), TwoBlocks(1, {40}, {200}));

    const TPicture picture = LoadPictureFile(path);

    EXPECT_EQ(picture.Raster.At(0, 0), 40);
    EXPECT_EQ(picture.Raster.At(15, 7), 200);
    EXPECT_EQ(picture.FileName, path);
}

INSTANTIATE_TEST_SUITE_P(Names, JpegFileName,
                         ::testing::Values("photo.jpg", "photo.JPG", "photo.jpeg", "photo.bmp",
                                           "photo.png", "photo"));

}  // namespace
}  // namespace korvante::test
