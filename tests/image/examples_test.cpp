#include <gtest/gtest.h>

#include "image/load_picture.h"

namespace korvante::test {
namespace {

bool FrameIs(const GrayRaster& r, std::uint8_t gray)
{
    for (int x = 0; x < r.Width(); ++x)
        if (r.At(x, 0) != gray || r.At(x, r.Height() - 1) != gray)
            return false;
    for (int y = 0; y < r.Height(); ++y)
        if (r.At(0, y) != gray || r.At(r.Width() - 1, y) != gray)
            return false;
    return true;
}

struct ExampleCase {
    const char* File;
    const char* TypeText;
    bool FrameDark;    // the frame is uniform in MinGray
    bool FrameBright;  // the frame is uniform in MaxGray
};

class ExamplePicture : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExamplePicture, LoadsWithTheEdgeItIsMadeFor)
{
    const ExampleCase& c = GetParam();
    const TPicture picture = LoadPictureFile(std::string(KORVANTE_SOURCE_DIR) + "/examples/" + c.File);

    EXPECT_STREQ(PictureTypeText(picture.Type), c.TypeText);
    EXPECT_LT(picture.MinGray, picture.MaxGray);
    EXPECT_EQ(FrameIs(picture.Raster, picture.MinGray), c.FrameDark);
    EXPECT_EQ(FrameIs(picture.Raster, picture.MaxGray), c.FrameBright);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplePicture,
                         ::testing::Values(ExampleCase{"text-plate.bmp", "Grayscale", false, true},
                                           ExampleCase{"gradient.bmp", "Grayscale", true, false},
                                           ExampleCase{"photo.jpg", "Color image", false, false},
                                           ExampleCase{"medallion.png", "Grayscale", true, false}));

}  // namespace
}  // namespace korvante::test
