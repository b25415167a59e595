#include <gtest/gtest.h>

#include "image/load_picture.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

TPicture LoadGrayRows(const IndexRows& grays)
{
    RgbRows rows;
    for (const auto& row : grays) {
        rows.emplace_back();
        for (std::uint8_t g : row)
            rows.back().push_back({g, g, g});
    }
    TempFolder folder;
    return LoadPictureFile(folder.Write("edge.bmp", TrueColourBmp(24, rows)));
}

bool OnFrame(int x, int y, int w, int h) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; }

struct EdgeCase {
    const char* Name;
    IndexRows Grays;
    bool Bright;
    int FrameGray;
};

class EdgeColour : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeColour, PaintsTheFrameAndKeepsTheRest)
{
    const EdgeCase& c = GetParam();
    TPicture picture = LoadGrayRows(c.Grays);
    const TPicture before = picture;

    PaintEdgeColour(picture, c.Bright);

    const int w = picture.Raster.Width();
    const int h = picture.Raster.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(picture.Raster.At(x, y), OnFrame(x, y, w, h) ? c.FrameGray : c.Grays[y][x])
                << x << "," << y;
    EXPECT_EQ(picture.MinGray, before.MinGray);
    EXPECT_EQ(picture.MaxGray, before.MaxGray);
    EXPECT_EQ(picture.GrayLevelCount, before.GrayLevelCount);
    EXPECT_EQ(picture.Type, before.Type);
}

// Gray values 10..200 with a ragged edge; 200 and 10 occur only on the edge,
// and the statistics still name them after the frame has covered them.
const IndexRows kRagged = {
    {10, 50, 60, 70, 90},
    {80, 120, 130, 140, 100},
    {110, 150, 160, 170, 200},
    {30, 40, 180, 190, 20},
};

INSTANTIATE_TEST_SUITE_P(
    Frames, EdgeColour,
    ::testing::Values(EdgeCase{"dark", kRagged, false, 10}, EdgeCase{"bright", kRagged, true, 200},
                      EdgeCase{"one_pixel", {{77}}, true, 77},
                      EdgeCase{"one_column_dark", {{5}, {99}, {7}}, false, 5},
                      EdgeCase{"one_row_bright", {{5, 99, 7}}, true, 99}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(EdgeColourRepaint, BrightAfterDarkRepaintsTheSameFrame)
{
    TPicture picture = LoadGrayRows(kRagged);
    PaintEdgeColour(picture, false);
    PaintEdgeColour(picture, true);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.Raster.At(x, y), OnFrame(x, y, 5, 4) ? 200 : kRagged[y][x]) << x << "," << y;
}

}  // namespace
}  // namespace korvante::test
