// The preparation between reader and model: what each step does to real
// pictures' heights, measured in the input's levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

#include "relief/errors.h"
#include "relief/prepare/preparation.h"

using namespace korvante;

namespace {

// A picture of 8-bit samples with the statistics a load finds.
Picture bytePicture(int w, int h, const std::function<int(int, int)>& gray)
{
    Picture p;
    p.raster = HeightRaster(w, h);
    std::vector<bool> seen(256);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto s = static_cast<Sample>(gray(x, y));
            p.raster.set(x, y, s);
            p.minGray = std::min(p.minGray, s);
            p.maxGray = std::max(p.maxGray, s);
            if (!seen[s])
                seen[s] = true, ++p.grayLevelCount;
        }
    p.fileName = "/pictures/p.png";
    p.aspectRatio = static_cast<double>(w) / h;
    return p;
}

// A prepared sample in the levels of an 8-bit input; nullopt where left out.
std::optional<double> inByteLevels(const Picture& prepared, int x, int y)
{
    const Sample s = prepared.raster.at(x, y);
    const bool noData = prepared.raster.hasNoData();
    if (noData && s == prepared.raster.topLevel())
        return std::nullopt;
    return s * 255.0 / (noData ? 65534.0 : 65535.0);
}

double meanOf(const Picture& p)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < p.raster.height(); ++y)
        for (int x = 0; x < p.raster.width(); ++x)
            if (const auto v = inByteLevels(p, x, y)) {
                sum += *v;
                ++n;
            }
    return sum / n;
}

Preparation deterracing()
{
    Preparation p;
    p.deterrace = true;
    return p;
}

TEST(Preparation, NothingAskedLeavesThePictureAsRead)
{
    const Picture in = bytePicture(7, 5, [](int x, int y) { return 20 * x + y; });
    const Picture out = preparePicture(in, Preparation{}, 50.0, false);
    EXPECT_EQ(out.levelCount(), 256);
    EXPECT_FALSE(out.raster.hasNoData());
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(out.raster.at(x, y), in.raster.at(x, y));
}

// 256 steps of 6 pixels: one slope, every pixel within half a level of its
// step, every pixel higher than the one before it.
TEST(Preparation, DeterracingTurnsAStaircaseIntoOneSlopeWithinHalfALevel)
{
    constexpr int kStep = 6;
    const Picture in = bytePicture(256 * kStep, 3, [](int x, int) { return x / kStep; });
    const Picture out = preparePicture(in, deterracing(), 100.0, false);
    ASSERT_EQ(out.levelCount(), 65536);
    double worst = 0, largestRise = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 256 * kStep; ++x) {
            const double v = *inByteLevels(out, x, y);
            worst = std::max(worst, std::abs(v - in.raster.at(x, y)));
            if (x > 0) {
                const double rise = v - *inByteLevels(out, x - 1, y);
                EXPECT_GT(rise, 0.0) << x;
                largestRise = std::max(largestRise, rise);
            }
        }
    EXPECT_LE(worst, 0.5 + 1e-3);
    // A slope of one level per step: no jump left anywhere.
    EXPECT_LE(largestRise, 1.5 / kStep);
    EXPECT_EQ(out.grayLevelCount, 256 * kStep);
}

// An edge of 190 levels stays where it is; the plateaus beside it move by
// at most half a level, and the plain fields stay flat away from it.
TEST(Preparation, DeterracingKeepsEdgesWhereTheyAre)
{
    const Picture in = bytePicture(40, 20, [](int x, int) { return x < 20 ? 10 : 200; });
    const Picture out = preparePicture(in, deterracing(), 100.0, false);
    for (int y = 0; y < 20; ++y) {
        EXPECT_GE(*inByteLevels(out, 20, y) - *inByteLevels(out, 19, y), 189.0);
        for (int x = 0; x < 40; ++x)
            EXPECT_LE(std::abs(*inByteLevels(out, x, y) - in.raster.at(x, y)), 0.5 + 1e-3);
    }
}

// A raised square on flat ground, each a plateau with a border on one side
// only: the square rises from its edge to its own height at its middle, the
// ground sinks from beside the square to its own height at the corners far
// from it, and the step between them stays.
TEST(Preparation, DeterracingBendsAPlateauWithOneBorderTowardsItsFarthestCell)
{
    const Picture in = bytePicture(41, 41, [](int x, int y) {
        return x >= 10 && x <= 30 && y >= 10 && y <= 30 ? 110 : 100;
    });
    const Picture out = preparePicture(in, deterracing(), 50.0, false);
    auto at = [&](int x, int y) { return *inByteLevels(out, x, y); };
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x)
            EXPECT_LE(std::abs(at(x, y) - in.raster.at(x, y)), 0.5 + 1e-3) << x << "," << y;
    constexpr double kSample = 255.0 / 65535.0;  // one prepared sample in byte levels
    EXPECT_NEAR(at(20, 20), 110.0, kSample);
    EXPECT_LT(at(10, 20), 109.6);
    EXPECT_NEAR(at(0, 0), 100.0, kSample);
    EXPECT_GT(at(9, 20), 100.4);
    for (int x = 11; x <= 20; ++x) {
        EXPECT_GT(at(x, 20), at(x - 1, 20)) << x;  // up the square to its middle
        EXPECT_LT(at(x - 11, 20), at(x - 10, 20)) << x;  // up the ground to the square
    }
    EXPECT_GE(at(10, 20) - at(9, 20), 9.0);
}

struct ResampleCase {
    const char* what;
    Preparation preparation;
    double modelWidth;
    int width, height;  // expected
};

TEST(Preparation, ResamplingKeepsTheMeanHeightAtTheAskedSize)
{
    Preparation shrink, enlarge, pitch;
    shrink.maxSide = 100;
    enlarge.maxSide = 600;
    pitch.pitch = 0.5;  // 50 wide: 101 pixel centres
    const ResampleCase cases[] = {
        {"shrink to 100", shrink, 50, 100, 67},
        {"enlarge to 600", enlarge, 50, 600, 400},
        {"pitch 0.5 on 50 x 33.3", pitch, 50, 101, 68},
    };
    const Picture in = bytePicture(300, 200, [](int x, int y) {
        return static_cast<int>(127.5 + 100 * std::sin(x * 0.07) * std::cos(y * 0.05));
    });
    for (const ResampleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture out = preparePicture(in, c.preparation, c.modelWidth, false);
        EXPECT_EQ(out.raster.width(), c.width);
        EXPECT_EQ(out.raster.height(), c.height);
        EXPECT_NEAR(meanOf(out), meanOf(preparePicture(in, deterracing(), 50, false)), 1.0);
        // The model keeps its outline.
        EXPECT_EQ(out.aspectRatio, in.aspectRatio);
        // Within the input's heights: no overshoot at the waves' crests.
        EXPECT_GE(out.minGray * 255.0 / 65535.0, in.minGray - 0.5);
        EXPECT_LE(out.maxGray * 255.0 / 65535.0, in.maxGray + 0.5);
    }
}

// A white block left out (ignore white) through every step that mixes
// neighbours: it stays out, and none of its white reaches a neighbour.
TEST(Preparation, LeftOutCellsStayOutAndNeverBleed)
{
    const Picture in = bytePicture(120, 90, [](int x, int y) {
        if (x >= 40 && x < 80 && y >= 30 && y < 60)
            return 255;
        return 40 + (x + y) % 60;  // data up to 99
    });
    Preparation shrink, enlarge, smooth;
    shrink.maxSide = 50;
    enlarge.maxSide = 300;
    smooth.smoothSigma = 3.0;
    for (const Preparation& p : {shrink, enlarge, smooth, deterracing()}) {
        const Picture out = preparePicture(in, p, 50.0, true);
        ASSERT_TRUE(out.raster.hasNoData());
        const int w = out.raster.width(), h = out.raster.height();
        // The block's middle is out; every height left lies within the data.
        EXPECT_FALSE(inByteLevels(out, w / 2, h / 2).has_value()) << w;
        int held = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (const auto v = inByteLevels(out, x, y)) {
                    ++held;
                    EXPECT_LE(*v, 99.5) << x << "," << y << " of " << w;
                    EXPECT_GE(*v, 39.5);
                }
        EXPECT_GT(held, w * h / 2);
        EXPECT_LE(held, w * h - 1);
    }
}

struct ThreadCase {
    const char* what;
    Preparation preparation;
    bool ignoreWhite;
};

// Bands of rows on threads of their own, windows reaching across the bands'
// borders: the same samples and figures for any number of threads.
TEST(Preparation, TheResultDoesNotDependOnTheThreads)
{
    Preparation shrink, enlarge, smooth, all, tone;
    shrink.maxSide = 110;
    enlarge.maxSide = 290;
    smooth.smoothSigma = 3.0;  // a window of 19 rows, wider than most bands here
    all = shrink;
    all.smoothSigma = 1.5;
    all.deterrace = true;
    all.gamma = 2.0;
    tone.invert = true;
    tone.blackPoint = 0.1;
    const ThreadCase cases[] = {
        {"shrink", shrink, false},       {"enlarge", enlarge, false},
        {"smooth", smooth, false},       {"deterrace", deterracing(), false},
        {"all steps", all, false},       {"shrink, white out", shrink, true},
        {"enlarge, white out", enlarge, true}, {"smooth, white out", smooth, true},
        {"deterrace, white out", deterracing(), true}, {"all steps, white out", all, true},
        {"tone, white out", tone, true},
    };
    // Terraces, grain and a white block.
    const Picture in = bytePicture(150, 131, [](int x, int y) {
        if (x >= 50 && x < 90 && y >= 40 && y < 75)
            return 255;
        return (x / 7 + y / 11) * 3 + (x * 37 + y * 91) % 5;
    });
    for (const ThreadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Picture one = preparePicture(in, c.preparation, 50.0, c.ignoreWhite, 1);
        for (const int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            const Picture many = preparePicture(in, c.preparation, 50.0, c.ignoreWhite, threads);
            ASSERT_EQ(many.raster.width(), one.raster.width());
            ASSERT_EQ(many.raster.height(), one.raster.height());
            EXPECT_EQ(many.raster.hasNoData(), one.raster.hasNoData());
            EXPECT_EQ(many.minGray, one.minGray);
            EXPECT_EQ(many.maxGray, one.maxGray);
            EXPECT_EQ(many.grayLevelCount, one.grayLevelCount);
            int differing = 0;
            for (int y = 0; y < one.raster.height(); ++y)
                for (int x = 0; x < one.raster.width(); ++x)
                    differing += many.raster.at(x, y) != one.raster.at(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST(Preparation, SmoothingCalmsNoiseAndKeepsTheMean)
{
    const Picture in = bytePicture(200, 150, [](int x, int y) { return 100 + ((x * 37 + y * 91) % 41) - 20; });
    Preparation smooth;
    smooth.smoothSigma = 2.0;
    const Picture out = preparePicture(in, smooth, 50.0, false);
    auto spread = [](const Picture& p) {
        double lo = 1e9, hi = -1e9;
        for (int y = 20; y < 130; ++y)
            for (int x = 20; x < 180; ++x) {
                const double v = *inByteLevels(p, x, y);
                lo = std::min(lo, v), hi = std::max(hi, v);
            }
        return hi - lo;
    };
    EXPECT_LT(spread(out), spread(preparePicture(in, deterracing(), 50, false)) / 4);
    EXPECT_NEAR(meanOf(out), 100.0, 0.5);
}

struct ToneCase {
    const char* what;
    double gamma, black, white;
    bool invert;
    int input;
    double expected;  // in byte levels
};

TEST(Preparation, LevelsGammaAndInversionOnTheLevelRange)
{
    const ToneCase cases[] = {
        {"invert", 1, 0, 1, true, 51, 204},
        {"gamma 2 takes the square root", 2, 0, 1, false, 64, 255 * std::sqrt(64 / 255.0)},
        {"black point at a fifth", 1, 0.2, 1, false, 51, 0},
        {"white point at three fifths", 1, 0, 0.6, false, 153, 255},
        {"between the points", 1, 0.2, 0.6, false, 102, 127.5},
        {"points, then inversion", 1, 0.2, 0.6, true, 102, 127.5},
    };
    for (const ToneCase& c : cases) {
        SCOPED_TRACE(c.what);
        Preparation p;
        p.gamma = c.gamma;
        p.blackPoint = c.black;
        p.whitePoint = c.white;
        p.invert = c.invert;
        const Picture in = bytePicture(3, 2, [&](int x, int) { return x == 1 ? c.input : x * 100; });
        const Picture out = preparePicture(in, p, 50.0, false);
        EXPECT_NEAR(*inByteLevels(out, 1, 0), c.expected, 0.01);
    }
}

TEST(Preparation, APictureWithNoHeightLeftIsRefusedNamingIt)
{
    const Picture white = bytePicture(4, 4, [](int, int) { return 255; });
    Preparation p;
    p.smoothSigma = 1.0;
    try {
        preparePicture(white, p, 50.0, true);
        FAIL() << "no error";
    } catch (const ImageError& e) {
        EXPECT_EQ(e.problemId(), ProblemId::PreparedPictureEmpty);
        EXPECT_EQ(e.path(), "/pictures/p.png");
    }
}

}  // namespace
