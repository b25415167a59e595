// Elevation grids in the model: their larger values stand high under the
// default setting where a picture's brighter pixels stand low, the box and
// the simplified top follow the same turn, and a grid with a cell size has
// a scale and a depth at true scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/figures.h"
#include "relief/grid.h"
#include "relief/mapping.h"
#include "relief/simplify/simplified_top.h"
#include "relief/true_scale.h"

using namespace korvante;

namespace {

// A w x h raster of 65,536 levels whose samples rise with x, 1000 apart,
// from 1000 (up to 65000); a grid of cellSize when given one, its heights
// rising 5 a column from 120.
Picture risingPicture(int w, int h, bool grid, std::optional<double> cellSize = std::nullopt)
{
    Picture p;
    p.raster = HeightRaster(w, h, 0, kWordLevels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.raster.set(x, y, static_cast<Sample>(std::min(1000 * (x + 1), 65000)));
    p.minGray = 1000;
    p.maxGray = static_cast<Sample>(std::min(1000 * w, 65000));
    p.grayLevelCount = w;
    p.aspectRatio = static_cast<double>(w) / h;
    p.fileName = "/grids/rising.asc";
    if (grid)
        p.grid = ElevationGrid{120.0, 120.0 + 5.0 * (w - 1), cellSize, 0};
    return p;
}

TEST(GridOrientation, LargerValuesStandHighUnlessTurnedOver)
{
    struct Case {
        bool grid;
        bool darkIsHigh;
        bool lowHigh;  // the lowest sample makes the highest Z
    };
    const Case cases[] = {{false, true, true}, {false, false, false}, {true, true, false}, {true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid ? "grid" : "picture") + (c.darkIsHigh ? ", dark high" : ", dark low"));
        const Picture p = risingPicture(4, 3, c.grid);
        ReliefSettings s;
        s.darkIsHigh = c.darkIsHigh;
        s.dimensions.reliefDepth = 6.0;
        EXPECT_EQ(lowLevelsHigh(p, s), c.lowHigh);
        const ReliefGrid grid = makeReliefGrid(p, s);
        EXPECT_DOUBLE_EQ(grid.z[p.minGray], c.lowHigh ? 6.0 : 0.0);
        EXPECT_DOUBLE_EQ(grid.z[p.maxGray], c.lowHigh ? 0.0 : 6.0);
        // The simplified top measures its heights in the same direction.
        const double step = zPerGrayStep(p, s);
        EXPECT_DOUBLE_EQ(step, (c.lowHigh ? -6.0 : 6.0) / 3000.0);
    }
}

// An edge of the lowest samples lies at the box top only when they are
// low: for a grid under the default, for a picture with dark low.
TEST(GridOrientation, InnerWallsFollowTheTurn)
{
    Picture p = risingPicture(4, 3, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            if (x == 0 || y == 0 || x == 3 || y == 2)
                p.raster.set(x, y, p.minGray);
    ReliefSettings s;
    EXPECT_FALSE(innerWallsNeeded(s, p));
    p.grid = ElevationGrid{0.0, 3.0, std::nullopt, 0};
    EXPECT_TRUE(innerWallsNeeded(s, p));
    s.darkIsHigh = false;
    EXPECT_FALSE(innerWallsNeeded(s, p));
}

struct ScaleCase {
    const char* name;
    int columns;
    double cellSize;
    double width;
    LengthUnit unit;
    double exaggeration;
    double depth;  // relief depth at true scale times exaggeration
    const char* scale;
};

class TrueScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(TrueScale, GivesTheDepthOfTheHorizontalScale)
{
    const ScaleCase& c = GetParam();
    // Heights 120 .. 120 + 5 (columns - 1): the range is 5 (columns - 1).
    const Picture p = risingPicture(c.columns, 2, true, c.cellSize);
    ReliefSettings s;
    s.dimensions.width = c.width;
    s.unit = c.unit;
    const ReliefSettings scaled = trueScaleSettings(p, s, c.exaggeration);
    EXPECT_NEAR(scaled.dimensions.reliefDepth, c.depth, 1e-9 * c.depth);
    EXPECT_EQ(scaleText(*scaleDenominator(p, s)), c.scale);
    // A recessed box deep enough for the relief.
    EXPECT_GE(scaled.dimensions.boxDepth, scaled.dimensions.reliefDepth);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, TrueScale,
    ::testing::Values(
        // 1001 columns of 25 m span 25 km: 1000 mm wide is 1:25,000, and
        // the range of 5000 m becomes 200 mm, 400 mm twice exaggerated.
        ScaleCase{"map", 1001, 25.0, 1000.0, LengthUnit::Millimetre, 1.0, 200.0, "1:25,000"},
        ScaleCase{"map_exaggerated", 1001, 25.0, 1000.0, LengthUnit::Millimetre, 2.0, 400.0, "1:25,000"},
        // 11 columns of 10 m: 100 m in 100 mm is 1:1,000; 50 m high is 50 mm.
        ScaleCase{"small", 11, 10.0, 100.0, LengthUnit::Millimetre, 1.0, 50.0, "1:1,000"},
        ScaleCase{"flattened", 11, 10.0, 100.0, LengthUnit::Millimetre, 0.1, 5.0, "1:1,000"},
        // In inches the ratio is the same for the same length: 100 m in
        // 3.937 inches.
        ScaleCase{"inches", 11, 10.0, 100.0 / 25.4, LengthUnit::Inch, 1.0, 50.0 / 25.4, "1:1,000"},
        // A model larger than the ground: 10 cells of 1 mm in 100 mm.
        ScaleCase{"enlarged", 11, 0.001, 100.0, LengthUnit::Millimetre, 1e-5, 5.0, "10:1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrueScaleRefusals, NeedAGridWithACellSizeAndADepthInRange)
{
    struct Case {
        const char* name;
        Picture picture;
        double exaggeration;
        ProblemId problem;
    };
    Picture flat = risingPicture(11, 2, true, 10.0);
    flat.grid->highest = flat.grid->lowest;
    const Case cases[] = {
        {"a picture", risingPicture(11, 2, false), 1.0, ProblemId::TrueScaleNeedsCellSize},
        {"a grid without cell size", risingPicture(11, 2, true), 1.0, ProblemId::TrueScaleNeedsCellSize},
        {"a grid one column wide", risingPicture(1, 2, true, 10.0), 1.0, ProblemId::TrueScaleNeedsCellSize},
        {"a flat grid", flat, 1.0, ProblemId::TrueScaleDepthOutOfRange},
        {"a depth beyond 1000", risingPicture(11, 2, true, 10.0), 25.0, ProblemId::TrueScaleDepthOutOfRange},
        {"a depth below 0.01", risingPicture(11, 2, true, 10.0), 0.0001, ProblemId::TrueScaleDepthOutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReliefSettings s;
        s.dimensions.width = 100.0;
        try {
            trueScaleSettings(c.picture, s, c.exaggeration);
            ADD_FAILURE() << "no refusal";
        } catch (const Error& e) {
            EXPECT_EQ(e.problemId(), c.problem);
            EXPECT_EQ(e.path(), "/grids/rising.asc");
        }
    }
}

TEST(TrueScaleText, SetsThousandsApart)
{
    const std::pair<double, const char*> cases[] = {
        {1.0, "1:1"}, {999.4, "1:999"}, {1000.0, "1:1,000"}, {24999.6, "1:25,000"}, {1234567.0, "1:1,234,567"},
        {0.25, "4:1"}, {0.0005, "2,000:1"}};
    for (const auto& [denominator, text] : cases)
        EXPECT_EQ(scaleText(denominator), text) << denominator;
}

TEST(GridFigures, HeightStepAndScale)
{
    const Picture grid = risingPicture(11, 2, true, 10.0);
    ReliefSettings s;
    s.dimensions.width = 100.0;
    s.dimensions.reliefDepth = 2.2;
    const Figures f = computeFigures(grid, s);
    EXPECT_DOUBLE_EQ(f.heightStep, 2.2 / 10000.0);
    ASSERT_TRUE(f.scaleDenominator);
    EXPECT_NEAR(*f.scaleDenominator, 1000.0, 1e-9);

    const Picture picture = risingPicture(11, 2, false);
    const Figures pf = computeFigures(picture, s);
    EXPECT_DOUBLE_EQ(pf.heightStep, 2.2 / 10000.0);
    EXPECT_FALSE(pf.scaleDenominator);
}

}  // namespace
