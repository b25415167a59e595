#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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
TPicture GradientPicture(int w, int h)
{
    std::vector<std::vector<std::uint8_t>> rows(static_cast<std::size_t>(h),
                                                std::vector<std::uint8_t>(static_cast<std::size_t>(w)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>((x + y) % 256);
    return MakePicture(rows);
}

std::string OneDecimal(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(v));
    return text;
}

}  // namespace

TEST(ComputeFigures, HundredAndOneSquare)
{
    const TPicture p = GradientPicture(101, 101);
    TReliefSettings s;  // cube, border 3, 4 decimals, width 50
    ASSERT_FALSE(InnerWallsNeeded(s, p));
    const TFigures f = ComputeFigures(p, s);
    EXPECT_EQ(f.Surfaces, 10009);
    EXPECT_EQ(f.Height3D, 50.0);
    ASSERT_TRUE(f.ResolutionXY.has_value());
    EXPECT_EQ(*f.ResolutionXY, 0.5);

    struct Shown {
        float kb;
        const char* value;
    };
    const Shown shown[] = {{f.IgesKb, "4.7"}, {f.StlAsciiKb, "3.9"}, {f.StlBinaryKb, "1.0"}};
    for (const Shown& sh : shown) {
        const TSizeDisplay d = SizeForDisplay(sh.kb);
        EXPECT_TRUE(d.Megabytes);
        EXPECT_FALSE(d.Huge);
        EXPECT_EQ(OneDecimal(d.Value), sh.value);
    }

    s.Wuerfel = false;
    EXPECT_EQ(ComputeFigures(p, s).Surfaces, 10000);
}

TEST(ComputeFigures, SurfaceCountFollowsTheBoxSettings)
{
    struct Case {
        bool cube;
        double rand;
        bool innerWalls;  // bright frame, recessed, dark high
        std::int64_t surfaces;
    };
    const Case cases[] = {
        {false, 3.0, true, 4}, {true, 0.0, true, 9}, {true, 3.0, false, 13}, {true, 3.0, true, 17},
    };
    const TPicture walls = MakePicture({{200, 200, 200}, {200, 10, 200}, {200, 200, 200}});
    const TPicture none = MakePicture({{10, 10, 10}, {10, 200, 10}, {10, 10, 10}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.surfaces));
        TReliefSettings s;
        s.Wuerfel = c.cube;
        s.Werte.Rand = c.rand;
        // merging and white skipping never change the figure
        s.Optimieren = true;
        s.Transparent = true;
        EXPECT_EQ(ComputeFigures(c.innerWalls ? walls : none, s).Surfaces, c.surfaces);
    }
}

TEST(ComputeFigures, ThreeByThreeWithoutBox)
{
    TReliefSettings s;
    s.Wuerfel = false;
    const TFigures f = ComputeFigures(GradientPicture(3, 3), s);
    EXPECT_EQ(f.Surfaces, 4);
    const TSizeDisplay d = SizeForDisplay(f.IgesKb);
    EXPECT_FALSE(d.Megabytes);
    EXPECT_EQ(OneDecimal(d.Value), "1.9");
    // 4 surfaces: 4 x 492 bytes; 8 triangles of 202 bytes plus 35; 8 x 50 + 84.
    EXPECT_FLOAT_EQ(f.IgesKb, 1968.0f / 1024.0f);
    EXPECT_FLOAT_EQ(f.StlAsciiKb, 1651.0f / 1024.0f);
    EXPECT_FLOAT_EQ(f.StlBinaryKb, 484.0f / 1024.0f);
}

TEST(ComputeFigures, ResolutionZSharesTheDepthAmongGrayLevels)
{
    struct Case {
        std::vector<std::vector<std::uint8_t>> rows;
        double tiefe, resolution;
    };
    const Case cases[] = {
        {{{0, 128, 255}}, 3.0, 1.5},
        {{{0, 255}, {255, 0}}, 3.0, 3.0},
        {{{0, 1, 2, 3, 4}}, 2.0, 0.5},  // levels, not the gray range
        {{{9, 9}, {9, 9}}, 3.0, 0.0},   // one level
    };
    for (const Case& c : cases) {
        TReliefSettings s;
        s.Werte.Tiefe = c.tiefe;
        EXPECT_DOUBLE_EQ(ComputeFigures(MakePicture(c.rows), s).ResolutionZ, c.resolution);
    }
    EXPECT_EQ(ComputeFigures(TPicture{}, TReliefSettings{}).ResolutionZ, 0.0);
}

TEST(ComputeFigures, LargePictureWithNineDecimals)
{
    const TPicture p = GradientPicture(3000, 2000);
    TReliefSettings s;
    s.Werte.Stellen = 9;
    const TFigures f = ComputeFigures(p, s);
    EXPECT_EQ(f.Surfaces, 2999 * 1999 + 9);

    const TSizeDisplay iges = SizeForDisplay(f.IgesKb);
    const TSizeDisplay ascii = SizeForDisplay(f.StlAsciiKb);
    const TSizeDisplay binary = SizeForDisplay(f.StlBinaryKb);
    EXPECT_TRUE(iges.Megabytes);
    EXPECT_TRUE(iges.Huge);
    EXPECT_EQ(OneDecimal(iges.Value), "2812.9");
    EXPECT_TRUE(ascii.Megabytes);
    EXPECT_TRUE(ascii.Huge);  // more than 2^31 bytes: no integer wrap-around
    EXPECT_EQ(OneDecimal(ascii.Value), "2995.9");
    EXPECT_TRUE(binary.Megabytes);
    EXPECT_FALSE(binary.Huge);
    EXPECT_EQ(OneDecimal(binary.Value), "571.7");
    EXPECT_DOUBLE_EQ(f.Height3D, 50.0 / 1.5);
}

TEST(ComputeFigures, OnePixelWidePicture)
{
    const TPicture p = GradientPicture(1, 5);
    TReliefSettings s;
    const TFigures f = ComputeFigures(p, s);
    EXPECT_FALSE(f.ResolutionXY.has_value());
    EXPECT_EQ(f.Surfaces, BoxFaceCount(s, p));
    EXPECT_EQ(f.Height3D, 250.0);  // aspect 1/5
    EXPECT_TRUE(std::isfinite(f.IgesKb));
    EXPECT_TRUE(std::isfinite(f.StlAsciiKb));
    EXPECT_TRUE(std::isfinite(f.StlBinaryKb));
}

TEST(SizeForDisplay, SwitchesToMegabytesAboveHundredKilobytes)
{
    struct Case {
        float kb;
        bool megabytes, huge;
        const char* shown;
    };
    const Case cases[] = {
        {0.0f, false, false, "0.0"},
        {100.0f, false, false, "100.0"},
        {100.1f, true, false, "0.1"},
        {1024.0f * 2000.0f, true, false, "2000.0"},
        {1024.0f * 2000.5f, true, true, "2000.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const TSizeDisplay d = SizeForDisplay(c.kb);
        EXPECT_EQ(d.Megabytes, c.megabytes);
        EXPECT_EQ(d.Huge, c.huge);
        EXPECT_EQ(OneDecimal(d.Value), c.shown);
    }
}
