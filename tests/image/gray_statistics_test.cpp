/*
 * Checks how the intake turns RGB pixels into 8-bit grays and which statistics and type it
 * reports. Each case writes one row of pixels as a 24-bit BMP into a temporary folder and loads
 * it. It then compares the per-pixel grays, the smallest and largest gray, the count of distinct
 * grays and the type text.
 */
#include <gtest/gtest.h>

#include "image/load_picture.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

struct StatisticsCase {
    const char* name;
    std::vector<Rgb> pixels;  // one row
    std::vector<std::uint8_t> grays;
    int minGray;
    int maxGray;
    int levels;
    const char* typeText;
};

class GrayStatistics : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(GrayStatistics, FollowFromTheLoadedPixels)
{
    const StatisticsCase& c = GetParam();
    TempDir folder;
    const std::string path = folder.write("row.bmp", trueColourBmp(24, {c.pixels}));

    const Picture picture = loadPictureFile(path);

    // Asserted first, so a raster narrower than expected stops the test before the per-pixel loop
    // reads past it.
    ASSERT_EQ(picture.raster.width(), static_cast<int>(c.grays.size()));
    for (std::size_t x = 0; x < c.grays.size(); ++x)
        EXPECT_EQ(picture.raster.at(static_cast<int>(x), 0), c.grays[x]) << "pixel " << x;
    EXPECT_EQ(picture.minGray, c.minGray);
    EXPECT_EQ(picture.maxGray, c.maxGray);
    EXPECT_EQ(picture.grayLevelCount, c.levels);
    // The readers deliver 8-bit grays: 256 levels, white the top one.
    EXPECT_EQ(picture.levelCount(), 256);
    EXPECT_EQ(picture.raster.topLevel(), 255);
    EXPECT_STREQ(pictureTypeText(picture.type), c.typeText);
}

// The expected grays are the channel mean rounded down: 255, 255, 254 gives 764 / 3 = 254, and 1,
// 1, 0 gives 0. Pure red gives 255 / 3 = 85. A pixel with unequal channels makes a colour image
// even when its gray is 0, as (0, 0, 2) shows. Only neutral pixels of exactly 0 and 255 give
// Black/white, while 0 and 254, or one single gray, give Grayscale.
INSTANTIATE_TEST_SUITE_P(
    Pictures, GrayStatistics,
    ::testing::Values(
        StatisticsCase{"almost_white_rounds_down", {{255, 255, 254}}, {254}, 254, 254, 1, "Color image"},
        StatisticsCase{"almost_black_rounds_down", {{1, 1, 0}}, {0}, 0, 0, 1, "Color image"},
        StatisticsCase{"pure_red", {{255, 0, 0}}, {85}, 85, 85, 1, "Color image"},
        StatisticsCase{"gray_after_colour_keeps_its_value",
                       {{10, 20, 30}, {200, 200, 200}}, {20, 200}, 20, 200, 2, "Color image"},
        StatisticsCase{"colour_wins_over_black_and_white",
                       {{0, 0, 0}, {255, 255, 255}, {0, 0, 2}}, {0, 255, 0}, 0, 255, 2, "Color image"},
        StatisticsCase{"black_and_white", {{0, 0, 0}, {255, 255, 255}, {0, 0, 0}}, {0, 255, 0},
                       0, 255, 2, "Black/white"},
        StatisticsCase{"black_and_almost_white", {{0, 0, 0}, {254, 254, 254}}, {0, 254}, 0, 254, 2,
                       "Grayscale"},
        StatisticsCase{"black_gray_white", {{0, 0, 0}, {128, 128, 128}, {255, 255, 255}},
                       {0, 128, 255}, 0, 255, 3, "Grayscale"},
        StatisticsCase{"one_gray_value", {{77, 77, 77}, {77, 77, 77}}, {77, 77}, 77, 77, 1, "Grayscale"},
        StatisticsCase{"white_only", {{255, 255, 255}}, {255}, 255, 255, 1, "Grayscale"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvante::test
