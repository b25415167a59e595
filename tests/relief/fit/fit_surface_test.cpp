// fitSurface: exact planes, the tolerance at every pixel centre, the
// fallback to interpolation, the pole limit, threads, cancel and refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fit_pictures.h"
#include "relief/errors.h"
#include "relief/fit/fit_surface.h"
#include "relief/pass.h"

using namespace korvante;
using namespace korvante::fit;
using namespace korvante::fittest;

namespace {

// The largest distance of a pixel centre from the surface, each pixel's
// position and height worked out from the relief's rules.
double largestPixelError(const Picture& p, const ReliefSettings& s, const BSplineSurface& surface)
{
    // Takes the maximum absolute gap over all pixels. heightAt is given model X and Y, while
    // pixelX, pixelY and pixelZ work out each pixel's position and height from the relief's rules,
    // independently of the fit.
    double largest = 0.0;
    for (int y = 0; y < p.raster.height(); ++y)
        for (int x = 0; x < p.raster.width(); ++x)
            largest = std::max(largest, std::abs(surface.heightAt(pixelX(p, s, x), pixelY(p, s, y)) -
                                                 pixelZ(p, s, x, y)));
    return largest;
}

Picture smoothPicture()
{
    // Values stay within 128 ± 90, that is 38..218, well inside the byte levels.
    return makePicture(61, 47, [](int x, int y) {
        return static_cast<int>(std::lround(128 + 60 * std::sin(x * 0.13) * std::cos(y * 0.11) +
                                            30 * std::sin((x + y) * 0.05)));
    });
}

// A photo's gradient with grain on it.
Picture noisyPicture()
{
    // A fixed seed makes the grain repeatable. The largest value, 40 + 117 + 58 + 12 = 227, still
    // fits a byte.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> grain(-12, 12);
    return makePicture(40, 30, [&](int x, int y) { return 40 + 3 * x + 2 * y + grain(random); });
}

Picture stepPicture()
{
    // A single edge at x = 23 jumps from level 40 to 200 in every row.
    return makePicture(50, 40, [](int x, int) { return x < 23 ? 40 : 200; });
}

struct PlaneCase {
    const char* name;
    int width;
    int height;
    int perColumn;  // level steps per column
    int perRow;
    int expectedPolesU;
    int expectedPolesV;
};

TEST(FitSurface, PlanesAndRampsComeOutExactWithTheFewestPoles)
{
    // A level that is linear in x and y gives a planar Z. One bicubic patch of 4 x 4 poles
    // reproduces that exactly in one round. A 3 x 2 picture takes only 3 x 2 poles, no more than
    // it has pixels across. Levels start at 30000 on 16-bit levels, so the steep -300 slope ends
    // at 30000 - 300 * 32 = 20400.
    const std::vector<PlaneCase> cases = {
        {"ramp in X", 60, 40, 7, 0, 4, 4},
        {"ramp in Y", 60, 40, 0, 5, 4, 4},
        {"steep ramp against X", 33, 71, -300, 0, 4, 4},
        {"plane in X and Y", 60, 40, 3, -11, 4, 4},
        {"plane, other slope", 25, 90, -2, 13, 4, 4},
        {"flat", 20, 20, 0, 0, 4, 4},
        {"three by two pixels", 3, 2, 5, 9, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = makePicture(
            c.width, c.height, [&](int x, int y) { return 30000 + c.perColumn * x + c.perRow * y; },
            kWordLevels);
        ReliefSettings s;
        s.dimensions.width = 80.0;
        s.dimensions.reliefDepth = 4.0;
        const SurfaceFit fit = fitSurface(p, s, 1e-6);
        EXPECT_EQ(fit.surface.polesU, c.expectedPolesU);
        EXPECT_EQ(fit.surface.polesV, c.expectedPolesV);
        EXPECT_EQ(fit.rounds, 1);
        EXPECT_TRUE(fit.withinTolerance);
        EXPECT_LT(fit.errorReached, 1e-9);
        EXPECT_LT(largestPixelError(p, s, fit.surface), 1e-9);
    }
}

struct ToleranceCase {
    const char* name;
    Picture picture;
};

TEST(FitSurface, EveryPixelCentreLiesWithinTheTolerance)
{
    const std::vector<ToleranceCase> cases = {
        {"smooth", smoothPicture()}, {"noisy", noisyPicture()}, {"step", stepPicture()}};
    ReliefSettings s;
    s.dimensions.width = 50.0;
    s.dimensions.reliefDepth = 3.0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t polesBefore = 0;
        // Tolerances tighten tenfold. polesBefore carries the previous count, so the pole count
        // must not fall as the tolerance tightens.
        for (const double tolerance : {0.3, 0.03, 0.003}) {
            SCOPED_TRACE(tolerance);
            const SurfaceFit fit = fitSurface(c.picture, s, tolerance);
            ASSERT_FALSE(fit.cancelled);
            EXPECT_TRUE(fit.withinTolerance);
            EXPECT_LE(fit.errorReached, tolerance);
            const double measured = largestPixelError(c.picture, s, fit.surface);
            EXPECT_LE(measured, tolerance + 1e-9);
            // The reported errorReached must be the true largest error at the pixel centres, not
            // an estimate.
            EXPECT_NEAR(measured, fit.errorReached, 1e-9);
            const std::int64_t poles =
                static_cast<std::int64_t>(fit.surface.polesU) * fit.surface.polesV;
            EXPECT_GE(poles, polesBefore) << "a tighter tolerance took fewer poles";
            polesBefore = poles;
        }
    }
}

TEST(FitSurface, ASmoothPictureTakesFarFewerPolesThanPixels)
{
    ReliefSettings s;
    const Picture p = smoothPicture();
    const SurfaceFit fit = fitSurface(p, s, 0.03);
    // 61 x 47 = 2867 pixels, so fewer than 716 poles.
    EXPECT_LT(static_cast<std::int64_t>(fit.surface.polesU) * fit.surface.polesV,
              static_cast<std::int64_t>(p.raster.width()) * p.raster.height() / 4);
}

// Every row has the same step: the rows' own curves need the knots, their
// coefficients are the same along v.
TEST(FitSurface, AnEdgeAlongTheColumnsAddsKnotsAcrossItOnly)
{
    ReliefSettings s;
    const Picture p = stepPicture();
    for (const double tolerance : {0.3, 0.003}) {
        // Each row has the same profile, so v keeps a single span of 4 poles while knots are added
        // along u only, and u stays below the 50 pixels across.
        const SurfaceFit fit = fitSurface(p, s, tolerance);
        EXPECT_TRUE(fit.withinTolerance);
        EXPECT_EQ(fit.surface.polesV, 4);
        EXPECT_LT(fit.surface.polesU, p.raster.width());
    }
}

// Grain finer than any span halving reaches: only interpolation, with as
// many poles as pixels, meets a tolerance far below a level's step.
TEST(FitSurface, InterpolationIsTheLastResortThatAlwaysMeetsTheTolerance)
{
    ReliefSettings s;
    const Picture p = noisyPicture();
    // 1e-7 is far below a level's Z step, so only a surface through every pixel centre meets it:
    // one pole per pixel in each direction.
    const SurfaceFit fit = fitSurface(p, s, 1e-7);
    EXPECT_TRUE(fit.withinTolerance);
    EXPECT_EQ(fit.surface.polesU, p.raster.width());
    EXPECT_EQ(fit.surface.polesV, p.raster.height());
    EXPECT_LT(largestPixelError(p, s, fit.surface), 1e-7);
}

TEST(FitSurface, ThePoleLimitEndsTheFitShortOfTheTolerance)
{
    ReliefSettings s;
    const Picture p = noisyPicture();
    FitLimits limits;
    limits.tolerance = 1e-7;
    // 150 poles against 1200 pixels stops the refinement early. The fit then reports a miss, but
    // still gives the accurate error it did reach.
    limits.maxPoles = 150;
    const SurfaceFit fit = fitSurface(p, s, limits);
    EXPECT_FALSE(fit.withinTolerance);
    EXPECT_LE(static_cast<std::int64_t>(fit.surface.polesU) * fit.surface.polesV, 150);
    EXPECT_GT(fit.errorReached, 1e-7);
    EXPECT_NEAR(largestPixelError(p, s, fit.surface), fit.errorReached, 1e-9);
}

// Rows split among threads share the pole rows at their seams.
TEST(FitSurface, ThreadsGiveTheSamePolesAsOne)
{
    ReliefSettings s;
    const Picture p = smoothPicture();
    for (const double tolerance : {0.3, 0.01}) {
        FitLimits one;
        one.tolerance = tolerance;
        one.threads = 1;
        FitLimits three = one;
        three.threads = 3;
        // One thread and three threads must give identical knots and poles equal to within 1e-9.
        const SurfaceFit a = fitSurface(p, s, one);
        const SurfaceFit b = fitSurface(p, s, three);
        ASSERT_EQ(a.surface.knotsU, b.surface.knotsU);
        ASSERT_EQ(a.surface.knotsV, b.surface.knotsV);
        ASSERT_EQ(a.surface.poles.size(), b.surface.poles.size());
        for (std::size_t k = 0; k < a.surface.poles.size(); ++k)
            EXPECT_NEAR(a.surface.poles[k], b.surface.poles[k], 1e-9) << k;
    }
}

// StopAfter is an observer that counts its callbacks and cancels the pass by returning false from
// rowFinished.
class StopAfter : public PassObserver {
public:
    explicit StopAfter(int rows) : rows_(rows) {}
    void passStarted(std::int64_t) override { ++started; }
    bool rowFinished(const RowProgress& p) override
    {
        EXPECT_LE(p.rowsDone, p.rowsTotal);
        ++calls;
        // It returns true for the first rows_ calls and false on call rows_ + 1, so rows 0 cancels
        // at the first report.
        return calls <= rows_;
    }
    void passEnded() override { ++ended; }
    int started = 0;
    int calls = 0;
    int ended = 0;

private:
    int rows_;
};

TEST(FitSurface, CancelStopsTheFit)
{
    ReliefSettings s;
    const Picture p = noisyPicture();
    for (const int rows : {0, 5, 100}) {
        SCOPED_TRACE(rows);
        StopAfter observer(rows);
        FitLimits limits;
        limits.tolerance = 1e-7;
        limits.threads = 1;
        // rowFinished is called exactly rows + 1 times, so the fit stops at the first false. A
        // cancelled fit returns no poles, yet passStarted and passEnded are still each called
        // once.
        const SurfaceFit fit = fitSurface(p, s, limits, &observer);
        EXPECT_TRUE(fit.cancelled);
        EXPECT_TRUE(fit.surface.poles.empty());
        EXPECT_EQ(observer.calls, rows + 1);
        EXPECT_EQ(observer.started, 1);
        EXPECT_EQ(observer.ended, 1);
    }
}

TEST(FitSurface, AFitThatRunsToItsEndIsToldSo)
{
    ReliefSettings s;
    // 1 << 30 rows is never reached, so this observer never cancels.
    StopAfter observer(1 << 30);
    const SurfaceFit fit = fitSurface(smoothPicture(), s, 0.01, &observer);
    EXPECT_FALSE(fit.cancelled);
    EXPECT_GT(observer.calls, 0);
    EXPECT_EQ(observer.ended, 1);
}

struct RefusalCase {
    const char* name;
    Picture picture;
    bool ignoreWhite;
    ProblemId expected;
};

Picture withNoData()
{
    // One cell, at (4, 6), differs from the rest, and the raster is flagged with
    // setHasNoData(true). The fit must refuse this with FitLeftOutCells.
    Picture p = makePicture(10, 10, [](int x, int y) { return x == 4 && y == 6 ? 65535 : 100 + x; },
                            kWordLevels);
    p.raster.setHasNoData(true);
    return p;
}

TEST(FitSurface, RefusesWhatItCannotFitYet)
{
    // A 255 column under ignoreWhite, or a no-data cell, leaves cells out of the fit. A picture
    // one pixel high or wide is refused as too thin.
    const std::vector<RefusalCase> cases = {
        {"ignored white", makePicture(10, 10, [](int x, int) { return x == 3 ? 255 : 10 * x; }), true,
         ProblemId::FitLeftOutCells},
        {"no-data cell", withNoData(), false, ProblemId::FitLeftOutCells},
        {"one pixel high", makePicture(10, 1, [](int x, int) { return x; }), false,
         ProblemId::FitPictureTooThin},
        {"one pixel wide", makePicture(1, 10, [](int, int y) { return y; }), false,
         ProblemId::FitPictureTooThin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReliefSettings s;
        s.ignoreWhite = c.ignoreWhite;
        try {
            fitSurface(c.picture, s, 0.01);
            ADD_FAILURE() << "no refusal";
        } catch (const Error& e) {
            EXPECT_EQ(e.problemId(), c.expected);
        }
    }
}

// Ignoring white leaves nothing out of a picture without white.
TEST(FitSurface, IgnoringWhiteWithoutWhitePixelsStillFits)
{
    ReliefSettings s;
    s.ignoreWhite = true;
    // The largest level is 10 * 9 + 9 = 99, so no pixel is white and none is left out.
    const Picture p = makePicture(10, 10, [](int x, int y) { return 10 * x + y; });
    EXPECT_TRUE(fitSurface(p, s, 0.01).withinTolerance);
}

}  // namespace
