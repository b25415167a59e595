#include <gtest/gtest.h>

#include <png.h>

#include "image/load_picture.h"
#include "image/qt_picture_reader.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

struct KindCase {
    const char* name;
    PngKind kind;
};

class PngKinds : public ::testing::TestWithParam<KindCase> {};

// PNG is read through libpng with limits; each 8-bit kind must give exactly
// the gray bytes and statistics QImage's reading gave before. (16-bit files
// keep their levels, which QImage does not: png16_test.cpp.)
TEST_P(PngKinds, GiveTheSameGrayAsQImage)
{
    const KindCase& c = GetParam();
    const Bytes png = encodePng(13, 11, c.kind, 7);

    const Picture picture = decodePicture(png, "kind.png");
    const Picture reference = readQtPicture(png, "kind.png", "png");

    ASSERT_EQ(picture.raster.width(), reference.raster.width());
    ASSERT_EQ(picture.raster.height(), reference.raster.height());
    int differing = 0;
    for (int y = 0; y < picture.raster.height(); ++y)
        for (int x = 0; x < picture.raster.width(); ++x)
            if (picture.raster.at(x, y) != reference.raster.at(x, y) && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": "
                              << int(picture.raster.at(x, y)) << " instead of "
                              << int(reference.raster.at(x, y));
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(picture.minGray, reference.minGray);
    EXPECT_EQ(picture.maxGray, reference.maxGray);
    EXPECT_EQ(picture.grayLevelCount, reference.grayLevelCount);
    EXPECT_EQ(picture.type, reference.type);
    EXPECT_EQ(picture.levelCount(), 256);
    EXPECT_EQ(reference.levelCount(), 256);
}

constexpr int kGray = PNG_COLOR_TYPE_GRAY;
constexpr int kPalette = PNG_COLOR_TYPE_PALETTE;
constexpr int kRgb = PNG_COLOR_TYPE_RGB;
constexpr int kRgba = PNG_COLOR_TYPE_RGB_ALPHA;
constexpr int kGrayAlpha = PNG_COLOR_TYPE_GRAY_ALPHA;

INSTANTIATE_TEST_SUITE_P(
    Pngs, PngKinds,
    ::testing::Values(
        KindCase{"gray1", {kGray, 1}}, KindCase{"gray2", {kGray, 2}},
        KindCase{"gray4", {kGray, 4}}, KindCase{"gray8", {kGray, 8}},
        KindCase{"gray1_key", {kGray, 1, false, true}},
        KindCase{"gray2_key", {kGray, 2, false, true}},
        KindCase{"gray8_key", {kGray, 8, false, true}},
        KindCase{"palette1", {kPalette, 1}}, KindCase{"palette2", {kPalette, 2}},
        KindCase{"palette4", {kPalette, 4}}, KindCase{"palette8", {kPalette, 8}},
        KindCase{"palette8_alphas", {kPalette, 8, false, true}},
        KindCase{"rgb8", {kRgb, 8}}, KindCase{"rgb8_key", {kRgb, 8, false, true}},
        KindCase{"rgba8", {kRgba, 8}}, KindCase{"gray_alpha8", {kGrayAlpha, 8}},
        KindCase{"interlaced_gray2", {kGray, 2, true}},
        KindCase{"interlaced_palette4", {kPalette, 4, true}},
        KindCase{"interlaced_rgb8", {kRgb, 8, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// QImage reads a 16-bit RGB file with a colour key into a 64-bit image
// without widening its 48-bit rows, so its pixels are shifted garbage; here
// the key plays no part in the gray.
TEST(PngKeyedRgb16, ReadsAsTheSameFileWithoutKey)
{
    const Picture keyed = decodePicture(encodePng(13, 11, {kRgb, 16, false, true}, 3), "k.png");
    const Picture plain = decodePicture(encodePng(13, 11, {kRgb, 16, false, false}, 3), "p.png");
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(keyed.raster.at(x, y), plain.raster.at(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace korvante::test
