/*
 * Checks that paintEdgeColour overwrites only the one-pixel border of a loaded picture, and leaves
 * the inner pixels, the gray statistics and the picture type as they were. A dark frame takes the
 * picture's lowest gray and a bright frame its highest. Each case writes a gray BMP to a temporary
 * folder, loads it and keeps a copy. It then paints and compares every pixel against either the
 * expected frame gray or the source row.
 */
#include <gtest/gtest.h>

#include "image/load_picture.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

// Writes each gray as an equal red, green and blue triple, so the loaded raster holds that same
// value, and loads it as a 24-bit BMP; the picture is returned while the temporary folder still
// exists.
Picture loadGrayRows(const IndexRows& grays)
{
    RgbRows rows;
    for (const auto& row : grays) {
        rows.emplace_back();
        for (std::uint8_t g : row)
            rows.back().push_back({g, g, g});
    }
    TempDir folder;
    return loadPictureFile(folder.write("edge.bmp", trueColourBmp(24, rows)));
}

// With a width or a height of 1, every pixel meets one of these tests, so a single row or column
// is all frame.
bool onFrame(int x, int y, int w, int h) { return x == 0 || y == 0 || x == w - 1 || y == h - 1; }

struct EdgeCase {
    const char* name;
    IndexRows grays;
    bool bright;
    int frameGray;
};

class EdgeColour : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgeColour, PaintsTheFrameAndKeepsTheRest)
{
    const EdgeCase& c = GetParam();
    Picture picture = loadGrayRows(c.grays);
    // The copy keeps the statistics from before painting, so the checks below can show that
    // painting leaves them alone.
    const Picture before = picture;

    paintEdgeColour(picture, c.bright);

    const int w = picture.raster.width();
    const int h = picture.raster.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(picture.raster.at(x, y), onFrame(x, y, w, h) ? c.frameGray : c.grays[y][x])
                << x << "," << y;
    EXPECT_EQ(picture.minGray, before.minGray);
    EXPECT_EQ(picture.maxGray, before.maxGray);
    EXPECT_EQ(picture.grayLevelCount, before.grayLevelCount);
    EXPECT_EQ(picture.type, before.type);
}

// gray values 10..200 with a ragged edge; 200 and 10 occur only on the edge,
// and the statistics still name them after the frame has covered them.
const IndexRows kRagged = {
    {10, 50, 60, 70, 90},
    {80, 120, 130, 140, 100},
    {110, 150, 160, 170, 200},
    {30, 40, 180, 190, 20},
};

// frameGray is the minimum for dark and the maximum for bright: 10 and 200 for kRagged. In the
// one-column case every pixel is frame, so its dark frame is its minimum, 5, and the one-row
// bright frame is its maximum, 99.
INSTANTIATE_TEST_SUITE_P(
    Frames, EdgeColour,
    ::testing::Values(EdgeCase{"dark", kRagged, false, 10}, EdgeCase{"bright", kRagged, true, 200},
                      EdgeCase{"one_pixel", {{77}}, true, 77},
                      EdgeCase{"one_column_dark", {{5}, {99}, {7}}, false, 5},
                      EdgeCase{"one_row_bright", {{5, 99, 7}}, true, 99}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EdgeColourRepaint, BrightAfterDarkRepaintsTheSameFrame)
{
    Picture picture = loadGrayRows(kRagged);
    // The dark pass covers 200 with 10, but maxGray still reads 200, so the bright pass paints 200
    // and not the 10 now on the frame.
    paintEdgeColour(picture, false);
    paintEdgeColour(picture, true);

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(picture.raster.at(x, y), onFrame(x, y, 5, 4) ? 200 : kRagged[y][x]) << x << "," << y;
}

}  // namespace
}  // namespace korvante::test
