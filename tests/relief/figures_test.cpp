/*
 * Tests computeFigures, the summary numbers of a relief: the surface count, the model height
 * height3D, and the X/Y and Z resolutions. The surface count is the top's cells, (w-1) x (h-1) for
 * a w x h picture, plus faces that depend on the box settings. Pictures come from makePicture.
 * gradientPicture gives pictures whose edge is not one gray, so no inner walls are added.
 */
#include <gtest/gtest.h>

#include <string>

#include "recording.h"
#include "relief/figures.h"
#include "relief/mapping.h"
#include "relief/pass.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

// A picture whose edge is not uniform in either extreme gray, so the box
// never needs inner walls.
Picture gradientPicture(int w, int h)
{
    // Value (x + y) % 256 varies along every edge, and it wraps for pictures wider than 256.
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(h),
                                                std::vector<std::uint8_t>(static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>((x + y) % 256);
    return makePicture(rows);
}

}  // namespace

TEST(computeFigures, HundredAndOneSquare)
{
    // 101 pixels give 100 steps across width 50, hence a resolution of 0.5. 100 x 100 top cells
    // are 10000 surfaces, and the closed box adds 9. Height3D is width / aspect, which is 50 for a
    // square.
    const Picture p = gradientPicture(101, 101);
    ReliefSettings s;  // cube, border 3, 4 decimals, width 50
    ASSERT_FALSE(innerWallsNeeded(s, p));
    const Figures f = computeFigures(p, s);
    EXPECT_EQ(f.surfaces, 10009);
    EXPECT_EQ(f.height3D, 50.0);
    ASSERT_TRUE(f.resolutionXY.has_value());
    EXPECT_EQ(*f.resolutionXY, 0.5);

    s.closedBox = false;
    EXPECT_EQ(computeFigures(p, s).surfaces, 10000);
}

TEST(computeFigures, SurfaceCountFollowsTheBoxSettings)
{
    struct Case {
        bool cube;
        double border;
        bool innerWalls;  // bright frame, recessed, dark high
        std::int64_t surfaces;
    };
    // For 3 x 3 pictures the top is 2 x 2 = 4 cells. The open box adds nothing. The cube adds 5
    // without a border and 9 with a 3 mm border. Inner walls add 4 more, but only when there is a
    // border.
    const Case cases[] = {
        {false, 3.0, true, 4}, {true, 0.0, true, 9}, {true, 3.0, false, 13}, {true, 3.0, true, 17},
    };
    // The walls picture has a bright frame of 200 around one dark pixel. The none picture has a
    // dark frame of 10, so it never needs inner walls.
    const Picture walls = makePicture({{200, 200, 200}, {200, 10, 200}, {200, 200, 200}});
    const Picture none = makePicture({{10, 10, 10}, {10, 200, 10}, {10, 10, 10}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.surfaces));
        ReliefSettings s;
        s.closedBox = c.cube;
        s.dimensions.borderWidth = c.border;
        // merging and white skipping never change the figure
        s.mergeFlatRuns = true;
        s.ignoreWhite = true;
        EXPECT_EQ(computeFigures(c.innerWalls ? walls : none, s).surfaces, c.surfaces);
    }
}

TEST(computeFigures, ThreeByThreeWithoutBox)
{
    ReliefSettings s;
    s.closedBox = false;
    // With the box off, only the 2 x 2 top cells of a 3 x 3 picture count.
    const Figures f = computeFigures(gradientPicture(3, 3), s);
    EXPECT_EQ(f.surfaces, 4);
}

TEST(computeFigures, ResolutionZSharesTheDepthAmongGrayLevels)
{
    struct Case {
        std::vector<std::vector<std::uint8_t>> rows;
        double reliefDepth, resolution;
    };
    // resolutionZ is the depth divided by the gaps between gray levels that are present: 3 levels
    // give 3 / 2 = 1.5, 2 give 3, and 5 give 2 / 4 = 0.5. One level, or an empty picture, gives 0
    // instead of a division by zero.
    const Case cases[] = {
        {{{0, 128, 255}}, 3.0, 1.5},
        {{{0, 255}, {255, 0}}, 3.0, 3.0},
        {{{0, 1, 2, 3, 4}}, 2.0, 0.5},  // levels, not the gray range
        {{{9, 9}, {9, 9}}, 3.0, 0.0},   // one level
    };
    for (const Case& c : cases) {
        ReliefSettings s;
        s.dimensions.reliefDepth = c.reliefDepth;
        EXPECT_DOUBLE_EQ(computeFigures(makePicture(c.rows), s).resolutionZ, c.resolution);
    }
    EXPECT_EQ(computeFigures(Picture{}, ReliefSettings{}).resolutionZ, 0.0);
}

TEST(computeFigures, LargePictureWithNineDecimals)
{
    const Picture p = gradientPicture(3000, 2000);
    ReliefSettings s;
    s.dimensions.decimals = 9;
    const Figures f = computeFigures(p, s);
    // 2999 x 1999 top cells plus the 9 faces of the closed box. Aspect 3000 / 2000 = 1.5 gives 50
    // / 1.5.
    EXPECT_EQ(f.surfaces, 2999 * 1999 + 9);
    EXPECT_DOUBLE_EQ(f.height3D, 50.0 / 1.5);
}

TEST(computeFigures, OnePixelWidePicture)
{
    const Picture p = gradientPicture(1, 5);
    ReliefSettings s;
    const Figures f = computeFigures(p, s);
    // One column has no step across, so there is no X/Y resolution. There are no top cells, so the
    // box faces are the whole count. Aspect 1/5 gives 50 / 0.2 = 250.
    EXPECT_FALSE(f.resolutionXY.has_value());
    EXPECT_EQ(f.surfaces, boxFaceCount(s, p));
    EXPECT_EQ(f.height3D, 250.0);  // aspect 1/5
}

