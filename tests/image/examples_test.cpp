/*
 * Loads the example pictures kept in the source tree and checks each one's type text. It also
 * checks whether each one's one-pixel border is uniformly its darkest or its brightest gray. Each
 * case names a file under examples with its expected type and two border flags; photo.jpg expects
 * neither flag.
 */
#include <gtest/gtest.h>

#include "image/load_picture.h"

namespace korvante::test {
namespace {

// Checks the top and bottom rows, then the left and right columns; the raster must be at least one
// pixel in each direction.
bool frameIs(const HeightRaster& r, std::uint8_t gray)
{
    for (int x = 0; x < r.width(); ++x)
        if (r.at(x, 0) != gray || r.at(x, r.height() - 1) != gray)
            return false;
    for (int y = 0; y < r.height(); ++y)
        if (r.at(0, y) != gray || r.at(r.width() - 1, y) != gray)
            return false;
    return true;
}

struct ExampleCase {
    const char* file;
    const char* typeText;
    bool frameDark;    // the frame is uniform in minGray
    bool frameBright;  // the frame is uniform in maxGray
};

class ExamplePicture : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExamplePicture, LoadsWithTheEdgeItIsMadeFor)
{
    const ExampleCase& c = GetParam();
    const Picture picture = loadPictureFile(std::string(KORVANTE_SOURCE_DIR) + "/examples/" + c.file);

    EXPECT_STREQ(pictureTypeText(picture.type), c.typeText);
    // With minGray below maxGray a frame cannot be uniform in both, so at most one of the two
    // flags can hold.
    EXPECT_LT(picture.minGray, picture.maxGray);
    EXPECT_EQ(frameIs(picture.raster, picture.minGray), c.frameDark);
    EXPECT_EQ(frameIs(picture.raster, picture.maxGray), c.frameBright);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExamplePicture,
                         ::testing::Values(ExampleCase{"text-plate.bmp", "Grayscale", false, true},
                                           ExampleCase{"gradient.bmp", "Grayscale", true, false},
                                           ExampleCase{"photo.jpg", "Color image", false, false},
                                           ExampleCase{"medallion.png", "Grayscale", true, false}));

}  // namespace
}  // namespace korvante::test
