/*
 * Checks that PNG files written by Qt in several pixel formats load as gray rasters with the
 * expected size, levels and picture type. It also checks that a file's bytes, not its extension,
 * decide how it is decoded. Each parameterised case paints the left two columns of a 4 x 2 image
 * one colour and the right two another. It saves the image into a temporary folder, reloads it
 * with loadPictureFile, and compares every pixel with the gray expected for its half.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "image/load_picture.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

// One PNG case: the Qt format to save in, the two half colours, the gray each half must load as,
// and the type text expected.
struct PngCase {
    const char* name;
    QImage::Format format;
    QRgb left;
    QRgb right;
    int leftGray;
    int rightGray;
    const char* typeText;
};

class PngFormat : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngFormat, LoadsWithTheRightGrayPixels)
{
    const PngCase& c = GetParam();
    QImage image(4, 2, c.format);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(x, y, x < 2 ? c.left : c.right);
    TempDir folder;
    const std::string path = folder.file("picture.png");
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));

    const Picture picture = loadPictureFile(path);

    ASSERT_EQ(picture.raster.width(), 4);
    ASSERT_EQ(picture.raster.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(picture.raster.at(x, y), x < 2 ? c.leftGray : c.rightGray) << x << "," << y;
    EXPECT_STREQ(pictureTypeText(picture.type), c.typeText);
}

INSTANTIATE_TEST_SUITE_P(
    Pngs, PngFormat,
    ::testing::Values(
        PngCase{"gray8", QImage::Format_Grayscale8, qRgb(17, 17, 17), qRgb(230, 230, 230), 17, 230,
                "Grayscale"},
        PngCase{"rgb", QImage::Format_RGB32, qRgb(255, 0, 0), qRgb(30, 60, 90), 85, 60, "Color image"},
        PngCase{"rgb_alpha_is_ignored", QImage::Format_ARGB32, qRgba(0, 0, 0, 10),
                qRgba(255, 255, 255, 200), 0, 255, "Black/white"},
        // 16 bits a channel keep their precision: (65535 + 65535 + 0) / 3.
        PngCase{"sixteen_bits_a_channel", QImage::Format_RGBX64, qRgb(255, 255, 0), qRgb(0, 0, 0),
                43690, 0, "Color image"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file is named .jpg but holds a 24-bit BMP of one row; the grays 85 = (255 + 0 + 0) / 3 and 9
// only come out if it is decoded as a bitmap.
TEST(PictureContent, ABitmapNamedJpgIsReadAsABitmap)
{
    TempDir folder;
    const std::string path =
        folder.write("picture.jpg", trueColourBmp(24, {{{255, 0, 0}, {9, 9, 9}}}));

    const Picture picture = loadPictureFile(path);

    EXPECT_EQ(picture.raster.at(0, 0), 85);
    EXPECT_EQ(picture.raster.at(1, 0), 9);
}

}  // namespace
}  // namespace korvante::test
