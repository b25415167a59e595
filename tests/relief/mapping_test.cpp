/*
 * Checks the helpers that place pixels in model space. columnToX and rowToY space the pixels as
 * c/(w - 1) of the width and height, with the quotient rounded to single precision while the ends
 * stay exact. sampleToZ maps a gray between the picture's smallest and largest gray onto the
 * relief depth. edgeIsUniform tests the four border sides, innerWallsNeeded decides from the
 * settings and the edge gray, and igesUnitCode gives the IGES unit flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "recording.h"
#include "relief/mapping.h"
#include "relief/quad.h"

using namespace korvante;
using korvante::testing::makePicture;

namespace {

// Nine decimals are enough to show whether a quotient was rounded to float or kept as a double.
std::string nine(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.9f", v);
    return text;
}

}  // namespace

// Column 1 of 4 is 1/3 of the width: float(1/3) ≈ 0.33333334 times 50 gives 16.666667163.
TEST(columnToX, TakesTheQuotientInSinglePrecision)
{
    // One third rounded to 32 bits, not to 64: 16.666666667 would be wrong.
    EXPECT_EQ(nine(columnToX(1, 4, 50.0)), "16.666667163");
    // float(2/3) ≈ 0.66666669 times 50.
    EXPECT_EQ(nine(columnToX(2, 4, 50.0)), "33.333334327");
}

// Y counts up from the bottom row, so rows run as (h - 1 - r) / (h - 1) of the height, which is
// width / aspect.
TEST(rowToY, TakesTheQuotientInSinglePrecision)
{
    // Row 2 of 4 lies one third above the bottom row.
    EXPECT_EQ(nine(rowToY(2, 4, 50.0, 1.0)), "16.666667163");
    // Aspect 2 halves the height to 25, and 25 · float(1/3) ≈ 8.333333582.
    EXPECT_EQ(nine(rowToY(2, 4, 50.0, 2.0)), "8.333333582");
}

// The first and last columns and rows must hit 0 and the full size exactly, despite the float
// quotient, from tiny to wide sizes and over 4097 columns.
TEST(Mapping, EndsAreExact)
{
    struct Case {
        int w, h;
        double reliefWidth, aspect;
    };
    const Case cases[] = {{2, 2, 50.0, 1.0},    {3, 7, 0.01, 3.0 / 7.0},
                          {200, 100, 50.0, 2.0}, {4097, 3, 10000.0, 4097.0 / 3.0},
                          {3000, 2000, 123.456, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(columnToX(0, c.w, c.reliefWidth), 0.0);
        EXPECT_EQ(columnToX(c.w - 1, c.w, c.reliefWidth), c.reliefWidth);
        EXPECT_EQ(rowToY(c.h - 1, c.h, c.reliefWidth, c.aspect), 0.0);
        // Row 0 is the top edge, at the full height width / aspect.
        EXPECT_EQ(rowToY(0, c.h, c.reliefWidth, c.aspect), c.reliefWidth / c.aspect);
    }
}

// Mirrors the picture vertically: row 0 has the largest Y.
TEST(Mapping, WidePictureSpansWidthAndHeight)
{
    // 200 x 100 pixels, width 50: X 0..50, Y 0..25, columns grow with X,
    // rows grow downwards.
    EXPECT_EQ(columnToX(199, 200, 50.0), 50.0);
    EXPECT_EQ(rowToY(0, 100, 50.0, 2.0), 25.0);
    EXPECT_LT(columnToX(99, 200, 50.0), columnToX(100, 200, 50.0));
    EXPECT_GT(rowToY(49, 100, 50.0, 2.0), rowToY(50, 100, 50.0, 2.0));
}

// With one column or row the divisor w - 1 is zero; only the absence of NaN is required here.
TEST(Mapping, OnePixelWideOrHighGivesNoNaN)
{
    EXPECT_FALSE(std::isnan(columnToX(0, 1, 50.0)));
    EXPECT_FALSE(std::isnan(rowToY(0, 1, 50.0, 4.0)));
}

TEST(sampleToZ, MapsTheGrayRangeOntoTheDepth)
{
    struct Case {
        int g, minGray, maxGray;
        bool darkHigh;
        double reliefDepth, z;
    };
    const Case cases[] = {
        {10, 10, 200, true, 3.0, 3.0},    // darkest is highest
        {200, 10, 200, true, 3.0, 0.0},   // brightest lies at 0
        {10, 10, 200, false, 3.0, 0.0},   // dark low: darkest at 0
        {200, 10, 200, false, 3.0, 3.0},  // dark low: brightest highest
        {105, 10, 200, true, 3.8, 1.9},   // halfway
        {0, 0, 255, false, 5.1, 0.0},
        {51, 0, 255, false, 5.1, 1.02},
        {50, 50, 50, true, 3.0, 0.0},     // one gray only: flat, not NaN
        {50, 50, 50, false, 3.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("g=" + std::to_string(c.g) + " dark high " + std::to_string(c.darkHigh));
        const double z = sampleToZ(static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.minGray),
                                 static_cast<std::uint8_t>(c.maxGray), c.darkHigh, c.reliefDepth);
        EXPECT_NEAR(z, c.z, 1e-12);
    }
}

// Only the border pixels are compared with v; an inside pixel of another gray does not matter, and
// a single row or column is all border.
TEST(edgeIsUniform, ChecksAllFourSides)
{
    struct Case {
        const char* name;
        std::vector<std::vector<std::uint8_t>> rows;
        std::uint8_t v;
        bool uniform;
    };
    const Case cases[] = {
        {"frame of 0 around bright inside", {{0, 0, 0}, {0, 255, 0}, {0, 0, 0}}, 0, true},
        {"asked for the inside gray", {{0, 0, 0}, {0, 255, 0}, {0, 0, 0}}, 255, false},
        {"one bright pixel in the top row", {{0, 9, 0}, {0, 0, 0}, {0, 0, 0}}, 0, false},
        {"one bright pixel in the left column", {{0, 0, 0}, {9, 0, 0}, {0, 0, 0}}, 0, false},
        {"one white pixel in the bottom row", {{0, 0, 0}, {0, 0, 0}, {0, 255, 0}}, 0, false},
        {"one white pixel in the right column", {{0, 0, 0}, {0, 0, 255}, {0, 0, 0}}, 0, false},
        {"bottom-right corner", {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}, 0, false},
        {"one pixel, its own gray", {{77}}, 77, true},
        {"one pixel, another gray", {{77}}, 78, false},
        {"one row", {{5, 5, 5, 5}}, 5, true},
        {"one row, last differs", {{5, 5, 5, 6}}, 5, false},
        {"one column", {{5}, {5}, {5}}, 5, true},
        {"one column, middle differs", {{5}, {6}, {5}}, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edgeIsUniform(makePicture(c.rows).raster, c.v), c.uniform);
    }
    // An empty raster never counts as uniform, whatever gray is asked for.
    EXPECT_FALSE(edgeIsUniform(HeightRaster(), 0));
    EXPECT_FALSE(edgeIsUniform(HeightRaster(), 255));
}

// For a recessed box, walls are needed only with a border and an edge gray that maps to Z = 0:
// bright with dark high, or dark with dark low. For an embossed box, the edge gray must map to the
// full depth. A mixed edge never needs walls.
TEST(innerWallsNeeded, FollowsBoxKindDarkChoiceAndEdge)
{
    enum Edge { Dark, Bright, Mixed };
    struct Case {
        double border;
        bool embossed, darkHigh;
        Edge edge;
        bool needed;
    };
    const Case cases[] = {
        // recessed: the edge must lie at Z = 0, and only a border leaves a gap
        {3.0, false, true, Bright, true},
        {3.0, false, true, Dark, false},
        {3.0, false, false, Dark, true},
        {3.0, false, false, Bright, false},
        {0.0, false, true, Bright, false},
        {0.0, false, false, Dark, false},
        {3.0, false, true, Mixed, false},
        // embossed: the edge must lie at Z = depth, border or not
        {0.0, true, true, Dark, true},
        {3.0, true, true, Dark, true},
        {3.0, true, true, Bright, false},
        {0.0, true, false, Bright, true},
        {0.0, true, false, Dark, false},
        {3.0, true, false, Mixed, false},
    };
    // Each picture spans grays 10 to 200, so a uniform edge sits at one end of the range; in
    // mixed, the right column has a 200.
    const Picture dark = makePicture({{10, 10, 10}, {10, 200, 10}, {10, 10, 10}});
    const Picture bright = makePicture({{200, 200, 200}, {200, 10, 200}, {200, 200, 200}});
    const Picture mixed = makePicture({{10, 10, 10}, {10, 100, 200}, {10, 10, 10}});
    for (const Case& c : cases) {
        SCOPED_TRACE("border " + std::to_string(c.border) + " embossed " + std::to_string(c.embossed) +
                     " dark high " + std::to_string(c.darkHigh) + " edge " +
                     std::to_string(c.edge));
        ReliefSettings s;
        s.dimensions.borderWidth = c.border;
        s.embossed = c.embossed;
        s.darkIsHigh = c.darkHigh;
        const Picture& p = c.edge == Dark ? dark : c.edge == Bright ? bright : mixed;
        EXPECT_EQ(innerWallsNeeded(s, p), c.needed);
    }
}

// The IGES unit flags: 2 for millimetres, 1 for inches.
TEST(SmallHelpers, IgesUnitCode)
{
    EXPECT_EQ(igesUnitCode(LengthUnit::Millimetre), 2);
    EXPECT_EQ(igesUnitCode(LengthUnit::Inch), 1);
}
