#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <stdlib.h>
#include <string>

#include "relief/grid.h"
#include "relief/pass.h"
#include "relief/simplify/simplified_top.h"
#include "support/level_picture.h"
#include "top_checker.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

Picture makePicture(int w, int h, const std::function<int(int x, int y)>& gray,
                    std::int32_t levels = kByteLevels)
{
    return test::levelPicture(w, h, gray, levels);
}

Picture smoothTerrain()
{
    return makePicture(61, 47, [](int x, int y) {
        return static_cast<int>(std::lround(128 + 60 * std::sin(x * 0.13) * std::cos(y * 0.11) +
                                            40 * std::sin((x + 2 * y) * 0.05)));
    });
}

// Two plateaus and a constant ramp on a flat ground.
Picture flatLogo()
{
    return makePicture(64, 48, [](int x, int y) {
        if (x >= 8 && x < 24 && y >= 6 && y < 30)
            return 20;
        if (x >= 30 && x < 60 && y >= 10 && y < 40)
            return 40 + 4 * (x - 30);
        if (x >= 10 && x < 20 && y >= 35 && y < 45)
            return 200;
        return 100;
    });
}

Picture noise()
{
    std::mt19937 random(7);
    return makePicture(31, 23, [&](int, int) { return static_cast<int>(random() % 256); });
}

Picture tiny() { return makePicture(2, 2, [](int x, int y) { return 10 + 50 * x + 90 * y; }); }

Picture dome()
{
    return makePicture(41, 41, [](int x, int y) {
        const double r2 = (x - 20.0) * (x - 20.0) + (y - 20.0) * (y - 20.0);
        return r2 < 400.0 ? static_cast<int>(std::lround(255 - 12.0 * std::sqrt(400.0 - r2))) : 255 - 1;
    });
}

// White (left out with ignoreWhite) around a ring with a hole, and two cells
// that touch only at a corner.
Picture stencil()
{
    return makePicture(40, 30, [](int x, int y) {
        const double r2 = (x - 15.0) * (x - 15.0) + (y - 14.0) * (y - 14.0);
        if (r2 < 144.0 && r2 > 25.0)
            return static_cast<int>(60 + x * 2 + (y % 3));
        if ((x == 32 || x == 33) && (y == 5 || y == 6))
            return 30;
        if ((x == 34 || x == 35) && (y == 7 || y == 8))
            return 30;
        if (x >= 30 && x < 38 && y >= 15 && y < 27 && !(x >= 32 && x < 35 && y >= 19 && y < 22))
            return 90;
        return 255;
    });
}

// A smooth terrain with white blocks of random sizes (left out with
// ignoreWhite): many long straight edges inside the tiles, crossing seams.
Picture speckled()
{
    std::mt19937 random(11);
    std::vector<std::array<int, 4>> blocks;
    for (int k = 0; k < 14; ++k) {
        const int x = static_cast<int>(random() % 70), y = static_cast<int>(random() % 50);
        blocks.push_back({x, y, x + 2 + static_cast<int>(random() % 14), y + 1 + static_cast<int>(random() % 9)});
    }
    return makePicture(80, 60, [&](int x, int y) {
        for (const auto& b : blocks)
            if (x >= b[0] && x < b[2] && y >= b[1] && y < b[3])
                return 255;
        return static_cast<int>(std::lround(120 + 50 * std::sin(x * 0.09) * std::cos(y * 0.12) + (x % 7 == 0 ? 3 : 0)));
    });
}

// 16-bit pictures: a terrain whose samples differ by far more than a byte
// holds, with steps of one level and white (the top level) blocks for
// ignoreWhite; samples 255, 256 and 511 side by side, which share bytes.
Picture deepTerrain()
{
    return makePicture(
        57, 43,
        [](int x, int y) {
            return static_cast<int>(std::lround(32768 + 15000 * std::sin(x * 0.13) * std::cos(y * 0.11) +
                                                9000 * std::sin((x + 2 * y) * 0.05))) +
                   (x + y) % 2;
        },
        65536);
}

Picture deepStencil()
{
    return makePicture(
        50, 38,
        [](int x, int y) {
            if ((x / 7 + y / 5) % 4 == 0)
                return 65535;
            if (x < 12)
                return 255 + (x + y) % 3 * 128;  // 255, 383, 511
            return 256 + 1000 * x + 37 * y;
        },
        65536);
}

Picture deepNoise()
{
    std::mt19937 random(5);
    return makePicture(29, 21, [&](int, int) { return static_cast<int>(random() % 4096); }, 4096);
}

struct Checked {
    SimplifiedTop top;
    TopCheck check;
};

Checked simplifyAndCheck(const Picture& picture, const ReliefSettings& settings,
                         const SimplifyLimits& limits)
{
    Checked out;
    out.top = simplifyRelief(picture, settings, limits);
    const ReliefGrid grid = makeReliefGrid(picture, settings);
    std::vector<std::uint8_t> present;
    if (settings.ignoreWhite) {
        const HeightRaster& r = picture.raster;
        const Sample white = r.topLevel();
        for (int y = 0; y + 1 < r.height(); ++y)
            for (int x = 0; x + 1 < r.width(); ++x)
                present.push_back(r.at(x, y) != white && r.at(x + 1, y) != white &&
                                  r.at(x, y + 1) != white && r.at(x + 1, y + 1) != white);
    }
    const double bound = limits.maxTriangles ? out.top.errorReached : limits.maxError;
    out.check = checkTop(out.top, picture.raster, present, grid.z, bound);
    return out;
}

std::string faultsOf(const TopCheck& c)
{
    std::string s;
    for (const auto& f : c.faults)
        s += f + "\n";
    return s;
}

}  // namespace

// Every picture at every bound, as one tile and cut into small tiles that
// must meet without cracks: within the bound at every pixel centre, the
// present cells covered exactly once, every edge point kept, and the error
// reported is the error there is.
TEST(simplifyRelief, PicturesTimesBoundsStayWithinAndTileExactly)
{
    struct PictureCase {
        const char* name;
        Picture picture;
        bool ignoreWhite;
    };
    const PictureCase pictures[] = {
        {"smooth terrain", smoothTerrain(), false},
        {"flat logo", flatLogo(), false},
        {"noise", noise(), false},
        {"2x2", tiny(), false},
        {"dome", dome(), false},
        {"stencil", stencil(), true},
        {"speckled", speckled(), true},
        {"16-bit terrain", deepTerrain(), false},
        {"16-bit stencil", deepStencil(), true},
        {"12-bit noise", deepNoise(), false},
    };
    const double bounds[] = {0.0, 0.01, 0.25};  // of the relief depth
    const std::int32_t tileSizes[] = {0, 9};
    for (const auto& pc : pictures) {
        for (const double fraction : bounds) {
            for (const std::int32_t tileSize : tileSizes) {
                ReliefSettings settings;
                settings.ignoreWhite = pc.ignoreWhite;
                SimplifyLimits limits;
                limits.maxError = fraction * settings.dimensions.reliefDepth;
                limits.tileSize = tileSize;
                limits.threads = 2;
                const Checked r = simplifyAndCheck(pc.picture, settings, limits);
                SCOPED_TRACE(std::string(pc.name) + " bound " + std::to_string(fraction) +
                             " tile " + std::to_string(tileSize));
                EXPECT_FALSE(r.top.cancelled);
                EXPECT_TRUE(r.check.faults.empty()) << faultsOf(r.check);
                EXPECT_FALSE(r.top.triangles.empty());
                EXPECT_NEAR(r.top.errorReached, r.check.worstError, 1e-9);
                EXPECT_LE(r.top.errorReached, limits.maxError + 1e-12);
            }
        }
    }
}

// The scan without AVX2 gives a mesh as sound (ctest runs each test in a
// process of its own, so the switch is read before the first scan).
TEST(simplifyRelief, PlainScanStaysWithinToo)
{
    ::setenv("KORVANTE_SIMPLIFY_PLAIN", "1", 1);
    for (const Picture& picture : {smoothTerrain(), flatLogo(), noise(), deepTerrain(), deepNoise()}) {
        for (const double fraction : {0.0, 0.01}) {
            SimplifyLimits limits;
            limits.maxError = fraction * 3.0;
            limits.tileSize = 20;
            const Checked r = simplifyAndCheck(picture, ReliefSettings{}, limits);
            EXPECT_TRUE(r.check.faults.empty()) << faultsOf(r.check);
            EXPECT_NEAR(r.top.errorReached, r.check.worstError, 1e-9);
        }
    }
    ::unsetenv("KORVANTE_SIMPLIFY_PLAIN");
}

// A large bound must give fewer triangles than a small one, and a small one
// still fewer than the full grid on a smooth picture.
TEST(simplifyRelief, LargerBoundFewerTriangles)
{
    const Picture picture = smoothTerrain();
    ReliefSettings settings;
    std::size_t previous = 2u * 60u * 46u + 1u;
    for (const double fraction : {0.0, 0.01, 0.05, 0.25}) {
        SimplifyLimits limits;
        limits.maxError = fraction * settings.dimensions.reliefDepth;
        const std::size_t n = simplifyRelief(picture, settings, limits).triangles.size();
        EXPECT_LT(n, previous) << fraction;
        previous = n;
    }
}

// A single plane (a plateau, a constant ramp in either direction) with
// bound 0 needs no vertex but the tiles' corners: its border collapses to
// the picture's corners, each tile to two triangles.
TEST(simplifyRelief, ExactPlanesCollapseToTheCorners)
{
    struct Case {
        const char* name;
        int w, h;
        std::function<int(int, int)> gray;
    };
    const Case cases[] = {
        {"plateau", 50, 30, [](int, int) { return 77; }},
        {"ramp x", 50, 30, [](int x, int) { return 10 + 3 * x; }},
        {"ramp xy", 50, 30, [](int x, int y) { return 10 + 2 * x + 3 * y; }},
    };
    for (const auto& c : cases) {
        for (const std::int32_t tileSize : {0, 16}) {
            const Picture picture = makePicture(c.w, c.h, c.gray);
            SimplifyLimits limits;
            limits.tileSize = tileSize;
            const Checked r = simplifyAndCheck(picture, ReliefSettings{}, limits);
            SCOPED_TRACE(std::string(c.name) + " tile " + std::to_string(tileSize));
            EXPECT_TRUE(r.check.faults.empty()) << faultsOf(r.check);
            const std::int64_t tiles =
                tileSize == 0 ? 1 : std::int64_t{(c.w - 1 + 15) / 16} * ((c.h - 1 + 15) / 16);
            EXPECT_EQ(static_cast<std::int64_t>(r.top.triangles.size()), 2 * tiles);
            EXPECT_EQ(r.check.boundaryVertices, tileSize == 0 ? 4 : 4 + 2 * 3 + 2 * 1);
            EXPECT_EQ(r.top.errorReached, 0.0);
        }
    }
}

// White holes in a plane: their edges inside the picture keep only their
// corners too, yet stay edges of the mesh, as one tile and cut into tiles
// whose seams cross them.
TEST(simplifyRelief, HoleEdgesInAPlaneKeepOnlyTheirCorners)
{
    const Picture picture = makePicture(60, 40, [](int x, int y) {
        const bool hole = (x >= 10 && x < 20 && y >= 8 && y < 18) || (x >= 30 && x < 50 && y >= 20 && y < 32);
        return hole ? 255 : 10 + 2 * x + y;
    });
    ReliefSettings settings;
    settings.ignoreWhite = true;
    for (const std::int32_t tileSize : {0, 9}) {
        SCOPED_TRACE("tile " + std::to_string(tileSize));
        SimplifyLimits limits;
        limits.tileSize = tileSize;
        const Checked r = simplifyAndCheck(picture, settings, limits);
        EXPECT_TRUE(r.check.faults.empty()) << faultsOf(r.check);
        EXPECT_EQ(r.top.errorReached, 0.0);
        if (tileSize == 0) {
            EXPECT_EQ(r.check.boundaryVertices, 4 + 2 * 4);
            EXPECT_LE(r.top.triangles.size(), 30u);
        } else {
            EXPECT_LT(r.check.boundaryVertices, 60);
        }
    }
}

// Plateaus and ramps with steps between them: bound 0 keeps only what the
// steps need, a small multiple of the pixels along steps and border, far
// below the full grid.
TEST(simplifyRelief, ExactBoundKeepsOnlyTheSteps)
{
    const Picture picture = flatLogo();
    const HeightRaster& r = picture.raster;
    std::int64_t stepPixels = 0;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            bool step = x == 0 || y == 0 || x + 1 == r.width() || y + 1 == r.height();
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < r.width() && ny < r.height() &&
                    r.at(nx, ny) != r.at(x, y))
                    step = true;
            }
            stepPixels += step ? 1 : 0;
        }
    const Checked result = simplifyAndCheck(picture, ReliefSettings{}, SimplifyLimits{});
    EXPECT_TRUE(result.check.faults.empty()) << faultsOf(result.check);
    EXPECT_LE(static_cast<std::int64_t>(result.top.triangles.size()), 2 * stepPixels);
    EXPECT_LT(static_cast<std::int64_t>(result.top.triangles.size()), 2 * 63 * 47 / 4);
}

// A budget stops refinement; the error reported is the one reached; a budget
// below what the kept border needs leaves the border triangulation alone.
TEST(simplifyRelief, BudgetHoldsAndReportsTheErrorReached)
{
    const Picture picture = smoothTerrain();
    ReliefSettings settings;
    const std::int64_t border = 2 * 60 + 2 * 46;
    struct Case {
        std::uint64_t budget;
        double maxError;
        std::uint64_t expectAtMost;
    };
    const Case cases[] = {
        {400, 0.0, 400},
        {1000, 0.0, 1000},
        {1, 0.0, static_cast<std::uint64_t>(border - 2)},
        {100000, 0.05 * 3.0, 100000},  // the bound comes first
    };
    for (const auto& c : cases) {
        SimplifyLimits limits;
        limits.maxTriangles = c.budget;
        limits.maxError = c.maxError;
        const Checked r = simplifyAndCheck(picture, settings, limits);
        SCOPED_TRACE("budget " + std::to_string(c.budget));
        EXPECT_TRUE(r.check.faults.empty()) << faultsOf(r.check);
        EXPECT_LE(r.top.triangles.size(), c.expectAtMost);
        EXPECT_NEAR(r.top.errorReached, r.check.worstError, 1e-9);
        if (c.maxError > 0.0) {
            EXPECT_LE(r.top.errorReached, c.maxError);
        } else {
            EXPECT_GT(r.top.errorReached, 0.0);
        }
    }
    // Large triangles left by a small budget still report their exact error.
    for (const std::uint64_t budget : {std::uint64_t{1}, std::uint64_t{1200}, std::uint64_t{1500}}) {
        const Picture wide = makePicture(240, 180, [](int x, int y) {
            return static_cast<int>(std::lround(128 + 90 * std::sin(x * 0.031) * std::cos(y * 0.043) +
                                                30 * std::sin((x - y) * 0.11)));
        });
        SimplifyLimits limits;
        limits.maxTriangles = budget;
        const Checked r = simplifyAndCheck(wide, settings, limits);
        EXPECT_TRUE(r.check.faults.empty()) << faultsOf(r.check);
        EXPECT_NEAR(r.top.errorReached, r.check.worstError, 1e-9) << budget;
    }
    SimplifyLimits small, large;
    small.maxTriangles = 400;
    large.maxTriangles = 1000;
    EXPECT_GT(simplifyRelief(picture, settings, small).errorReached,
              simplifyRelief(picture, settings, large).errorReached);
}

namespace {

class StopAfter : public PassObserver {
public:
    explicit StopAfter(int calls) : calls_(calls) {}
    void passStarted(std::int64_t total) override
    {
        ++started;
        this->total = total;
    }
    bool rowFinished(const RowProgress& p) override
    {
        monotone = monotone && p.cellsDone >= last && p.cellsDone <= p.cellsTotal;
        last = p.cellsDone;
        return ++seen < calls_;
    }
    void passEnded() override { ++ended; }

    int started = 0, ended = 0, seen = 0;
    std::int64_t total = 0, last = 0;
    bool monotone = true;

private:
    int calls_;
};

Picture largeNoise()
{
    std::mt19937 random(3);
    return makePicture(1200, 900, [&](int, int) { return static_cast<int>(random() % 256); });
}

}  // namespace

// The observer is told of the start and the end, sees progress that only
// grows, and stops the work when it says so, leaving no triangles.
TEST(simplifyRelief, ObserverSeesProgressAndCancels)
{
    const Picture picture = largeNoise();
    for (const int calls : {1, 3}) {
        for (const std::uint64_t budget : {std::uint64_t{0}, std::uint64_t{2000000}}) {
            StopAfter observer(calls);
            SimplifyLimits limits;
            limits.maxTriangles = budget;
            const SimplifiedTop top = simplifyRelief(picture, ReliefSettings{}, limits, &observer);
            SCOPED_TRACE("calls " + std::to_string(calls) + " budget " + std::to_string(budget));
            EXPECT_TRUE(top.cancelled);
            EXPECT_TRUE(top.triangles.empty());
            EXPECT_EQ(observer.started, 1);
            EXPECT_EQ(observer.ended, 1);
            EXPECT_EQ(observer.total, 1199 * 899);
            EXPECT_EQ(observer.seen, calls);
            EXPECT_TRUE(observer.monotone);
        }
    }
}

// Pictures without cells, and a stencil with nothing left, give no triangles.
TEST(simplifyRelief, NothingToMesh)
{
    for (const auto& [w, h] : {std::pair{1, 1}, {1, 5}, {5, 1}}) {
        const SimplifiedTop top = simplifyRelief(makePicture(w, h, [](int, int) { return 3; }),
                                                 ReliefSettings{}, SimplifyLimits{});
        EXPECT_TRUE(top.triangles.empty());
        EXPECT_TRUE(top.vertexPixels.empty());
    }
    ReliefSettings settings;
    settings.ignoreWhite = true;
    const Picture allWhite = makePicture(6, 5, [](int x, int) { return x == 2 ? 0 : 255; });
    const SimplifiedTop top = simplifyRelief(allWhite, settings, SimplifyLimits{});
    EXPECT_TRUE(top.triangles.empty());
    EXPECT_FALSE(top.cancelled);
}


// What a lithophane's border and bent plate ask of the mesher: every pixel
// of the picture's border kept, and no triangle spanning more columns than
// allowed, both while staying within the bound and tiling without cracks.
// A plateau shows the span cuts: one strip of two triangles per cut.
TEST(simplifyRelief, KeptBorderAndColumnSpanHoldWithinTheBound)
{
    struct Case {
        const char* name;
        Picture picture;
        bool keepBorder;
        std::int32_t span;
    };
    const Picture plateau = makePicture(50, 30, [](int, int) { return 77; });
    const Case cases[] = {
        {"terrain, border", smoothTerrain(), true, 0},
        {"terrain, span 4", smoothTerrain(), false, 4},
        {"terrain, both", smoothTerrain(), true, 3},
        {"noise, both", noise(), true, 5},
        {"plateau, span 7", plateau, false, 7},
        {"plateau, span 1", plateau, false, 1},
        {"plateau, border", plateau, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HeightRaster& raster = c.picture.raster;
        const std::int32_t w = raster.width(), h = raster.height();
        SimplifyLimits limits;
        limits.maxError = 0.02 * ReliefSettings{}.dimensions.reliefDepth;
        limits.keepBorder = c.keepBorder;
        limits.maxColumnSpan = c.span;
        limits.threads = 2;
        const Checked r = simplifyAndCheck(c.picture, ReliefSettings{}, limits);
        EXPECT_TRUE(r.check.faults.empty()) << faultsOf(r.check);
        EXPECT_LE(r.top.errorReached, limits.maxError + 1e-12);

        const auto& kept = r.top.vertexPixels;
        const auto has = [&](int x, int y) {
            return std::binary_search(kept.begin(), kept.end(), static_cast<std::uint32_t>(y * w + x));
        };
        if (c.keepBorder) {
            EXPECT_EQ(r.check.boundaryVertices, 2 * (w + h) - 4);
            for (int x = 0; x < w; ++x)
                EXPECT_TRUE(has(x, 0) && has(x, h - 1)) << "column " << x;
            for (int y = 0; y < h; ++y)
                EXPECT_TRUE(has(0, y) && has(w - 1, y)) << "row " << y;
        }
        if (c.span > 0) {
            int widest = 0;
            for (const MeshTriangle& t : r.top.triangles) {
                const int a = static_cast<int>(kept[t.a] % w), b = static_cast<int>(kept[t.b] % w),
                          d = static_cast<int>(kept[t.c] % w);
                widest = std::max(widest, std::max({a, b, d}) - std::min({a, b, d}));
            }
            EXPECT_LE(widest, c.span);
            EXPECT_GT(widest, 0);
        }
        if (std::string(c.name).rfind("plateau, span", 0) == 0) {
            EXPECT_EQ(static_cast<std::int32_t>(r.top.triangles.size()), 2 * ((w - 2 + c.span) / c.span));
        }
    }
}
