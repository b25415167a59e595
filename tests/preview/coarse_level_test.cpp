// The coarse level of a scene filled by a real relief pass: which pixels its
// corners come from, which cells it leaves out, and when there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "preview/coarse_level.h"
#include "preview/scene.h"
#include "relief/grid.h"
#include "relief/pass.h"

namespace korvante {
namespace {

TPicture PictureOf(int w, int h, const std::function<int(int c, int r)>& gray)
{
    TPicture p;
    p.Raster = GrayRaster(w, h);
    p.MinGray = 255;
    p.MaxGray = 0;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const auto g = static_cast<std::uint8_t>(gray(c, r));
            p.Raster.Set(c, r, g);
            p.MinGray = std::min(p.MinGray, g);
            p.MaxGray = std::max(p.MaxGray, g);
        }
    p.FileName = "/tmp/coarse.bmp";
    p.AspectRatio = static_cast<double>(w) / h;
    return p;
}

// 8 x 6 pixels, every gray different: 7 x 5 relief pieces.
TPicture Distinct(const std::vector<std::pair<int, int>>& white = {})
{
    TPicture p = PictureOf(8, 6, [](int c, int r) { return 10 * r + c + 1; });
    for (auto [c, r] : white)
        p.Raster.Set(c, r, 255);
    p.MaxGray = white.empty() ? p.MaxGray : 255;
    return p;
}

struct CoarseOutput {
    std::vector<TQuad3D> quads;  // corners in model coordinates
    std::vector<std::array<double, 3>> normals;
    std::vector<TPreviewVertex> vertices;
};

// Reads the coarse level back into pieces; the vertices walk P2, P4, P3, P1.
CoarseOutput ReadCoarse(const TPreviewScene& scene, std::size_t chunk)
{
    CoarseOutput out;
    scene.FillCoarseVertices(chunk, [&](const TPreviewVertex* v, std::size_t pieces) {
        EXPECT_GE(pieces, 1u);
        EXPECT_LE(pieces, chunk);
        out.vertices.insert(out.vertices.end(), v, v + 4 * pieces);
    });
    const TPoint3D c = scene.Centre();
    auto at = [&](const TPreviewVertex& v) {
        return TPoint3D{v.Position[0] + c.X, v.Position[1] + c.Y, v.Position[2] + c.Z};
    };
    for (std::size_t i = 0; i + 3 < out.vertices.size(); i += 4) {
        const TPreviewVertex* v = &out.vertices[i];
        out.quads.push_back({at(v[3]), at(v[0]), at(v[2]), at(v[1])});
        out.normals.push_back({v[0].Normal[0] / 32767.0, v[0].Normal[1] / 32767.0,
                               v[0].Normal[2] / 32767.0});
    }
    return out;
}

// The relief piece over pixel columns c0..c1 and rows r0..r1, straight from
// the picture's grays and the pass's coordinate tables.
TQuad3D Expected(const TPicture& p, const TReliefGrid& g, int c0, int r0, int c1, int r1)
{
    auto corner = [&](int c, int r) {
        return TPoint3D{g.X[c], g.Y[r], g.Z[p.Raster.At(c, r)]};
    };
    return {corner(c0, r0), corner(c1, r0), corner(c0, r1), corner(c1, r1)};
}

::testing::AssertionResult SameQuad(const TQuad3D& got, const TQuad3D& want)
{
    const TPoint3D* a[4] = {&got.P1, &got.P2, &got.P3, &got.P4};
    const TPoint3D* b[4] = {&want.P1, &want.P2, &want.P3, &want.P4};
    for (int k = 0; k < 4; ++k) {
        if (std::abs(a[k]->X - b[k]->X) > 1e-4 || std::abs(a[k]->Y - b[k]->Y) > 1e-4 ||
            std::abs(a[k]->Z - b[k]->Z) > 1e-4)
            return ::testing::AssertionFailure()
                   << "corner P" << k + 1 << " is (" << a[k]->X << ", " << a[k]->Y << ", "
                   << a[k]->Z << "), expected (" << b[k]->X << ", " << b[k]->Y << ", " << b[k]->Z
                   << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST(CoarseStep, IsTheSmallestStepThatKeepsTheCoarseCellsWithinTheLimit)
{
    struct Case {
        int cellsX, cellsY;
        std::size_t limit;
        int step;
    };
    const Case cases[] = {
        {1000, 1000, 100000, 4},  // step 3 leaves 334 x 334 = 111 556
        {500, 500, 100000, 2},    // 250 x 250
        {1000, 1000, 111556, 3},  // exactly at the limit
        {7, 5, 4, 4},             // 3 x 2 at step 3, 2 x 2 at step 4
        {7, 5, 34, 2},            // never below 2
        {10, 1, 3, 4},            // 3 x 1
        {4000, 3, 1000, 4},       // 1000 x 1
        {3, 3, 0, 3},             // a limit below one cell: one cell
        {1, 1, 5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoarseStep(c.cellsX, c.cellsY, c.limit), c.step)
            << c.cellsX << " x " << c.cellsY << " within " << c.limit;
}

TEST(CoarseLevel, TakesItsCornersFromEveryStepthPixelAndKeepsTheBoxFacesAsTheyAre)
{
    const TPicture picture = Distinct();
    const TReliefSettings settings;  // with the box
    const TReliefGrid grid = MakeReliefGrid(picture, settings);
    TPreviewScene scene;
    scene.SetCoarseLimit(4);
    ComputeSurfaces(picture, settings, scene);
    const auto box = static_cast<std::size_t>(BoxFaceCount(settings, picture));
    ASSERT_GT(box, 0u);
    ASSERT_EQ(scene.PieceCount(), 35 + box);
    ASSERT_EQ(scene.CoarseStep(), 4);
    ASSERT_EQ(scene.CoarsePieceCount(), 4 + box);

    // Columns 0-4 and 4-7, rows 0-4 and 4-5: the last coarse cells are short.
    const TQuad3D relief[4] = {Expected(picture, grid, 0, 0, 4, 4),
                               Expected(picture, grid, 4, 0, 7, 4),
                               Expected(picture, grid, 0, 4, 4, 5),
                               Expected(picture, grid, 4, 4, 7, 5)};
    std::vector<TPreviewVertex> boxVertices(4 * box);
    scene.FillVertices(scene.PieceCount() - box, box, boxVertices.data());

    for (std::size_t chunk : {1u, 3u, 1000u}) {
        SCOPED_TRACE(chunk);
        const CoarseOutput out = ReadCoarse(scene, chunk);
        ASSERT_EQ(out.quads.size(), 4 + box);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(SameQuad(out.quads[i], relief[i])) << "coarse piece " << i;
            const TPoint3D n = PieceNormal(relief[i]);
            EXPECT_NEAR(out.normals[i][0], n.X, 1e-4) << i;
            EXPECT_NEAR(out.normals[i][1], n.Y, 1e-4) << i;
            EXPECT_NEAR(out.normals[i][2], n.Z, 1e-4) << i;
            for (int k = 0; k < 4; ++k)  // depth green by the second corner
                EXPECT_NEAR(out.vertices[4 * i + k].Colour[1],
                            255.0 * scene.TransparencyGreen(relief[i].P2.Z), 0.51);
        }
        for (std::size_t v = 0; v < boxVertices.size(); ++v) {
            const TPreviewVertex& a = out.vertices[16 + v];
            const TPreviewVertex& b = boxVertices[v];
            EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << "box vertex " << v;
        }
    }
}

TEST(CoarseLevel, ExistsOnlyAboveTheLimit)
{
    struct Case {
        std::size_t limit;
        int step;
        std::size_t pieces;  // coarse relief pieces
    };
    const Case cases[] = {
        {TPreviewScene::kDefaultCoarseLimit, 0, 0},
        {35, 0, 0},   // 35 relief pieces: at the limit the scene draws in full
        {34, 2, 12},  // 4 x 3
        {6, 3, 6},
        {0, 7, 1},
    };
    for (const Case& c : cases) {
        TPreviewScene scene;
        scene.SetCoarseLimit(c.limit);
        TReliefSettings settings;
        settings.Wuerfel = false;
        ComputeSurfaces(Distinct(), settings, scene);
        EXPECT_EQ(scene.CoarseStep(), c.step) << c.limit;
        EXPECT_EQ(scene.CoarsePieceCount(), c.pieces) << c.limit;
        EXPECT_EQ(ReadCoarse(scene, 64).quads.size(), c.pieces) << c.limit;
    }
}

TEST(CoarseLevel, LeavesOutEveryCoarseCellOverALeftOutCell)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> white;
        std::vector<int> kept;  // coarse cells 0 1 / 2 3 as in the test above
    };
    const Case cases[] = {
        {"no white", {}, {0, 1, 2, 3}},
        {"inside the top right coarse cell", {{5, 1}}, {0, 2, 3}},
        {"on the pixel all four coarse cells share", {{4, 4}}, {}},
        {"in the bottom right pixel", {{7, 5}}, {0, 1, 2}},
        {"in the top left pixel and on the right edge", {{0, 0}, {7, 2}}, {2, 3}},
    };
    const int spans[4][4] = {{0, 0, 4, 4}, {4, 0, 7, 4}, {0, 4, 4, 5}, {4, 4, 7, 5}};
    for (const Case& c : cases) {
        for (bool optimise : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << (optimise ? ", merged" : ""));
            const TPicture picture = Distinct(c.white);
            TReliefSettings settings;
            settings.Wuerfel = false;
            settings.Transparent = true;
            settings.Optimieren = optimise;
            const TReliefGrid grid = MakeReliefGrid(picture, settings);
            TPreviewScene scene;
            scene.SetCoarseLimit(4);
            ComputeSurfaces(picture, settings, scene);
            ASSERT_EQ(scene.CoarseStep(), 4);
            const CoarseOutput out = ReadCoarse(scene, 64);
            ASSERT_EQ(out.quads.size(), c.kept.size());
            for (std::size_t i = 0; i < c.kept.size(); ++i) {
                const int* s = spans[c.kept[i]];
                EXPECT_TRUE(SameQuad(out.quads[i], Expected(picture, grid, s[0], s[1], s[2], s[3])))
                    << "coarse cell " << c.kept[i];
            }
        }
    }
}

TEST(CoarseLevel, MergedRunsGiveTheSameCoarseLevelAsSingleCells)
{
    // 13 x 7 pixels: a flat field left of column 7 that merging joins into
    // one piece per row, a slope right of it.
    const auto field = [](int c, int r) { return c < 7 ? 50 : 60 + 10 * (c - 7) + 3 * r; };
    struct Case {
        const char* what;
        bool transparent;
        std::vector<std::pair<int, int>> white;
    };
    const Case cases[] = {
        {"plain", false, {}},
        {"white inside the flat field", true, {{2, 2}}},
        {"white where field and slope meet", true, {{7, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPicture picture = PictureOf(13, 7, field);
        for (auto [x, y] : c.white)
            picture.Raster.Set(x, y, 255);
        picture.MaxGray = 255;
        std::vector<TPreviewVertex> levels[2];
        std::size_t pieces[2] = {0, 0};
        for (bool optimise : {false, true}) {
            TReliefSettings settings;
            settings.Transparent = c.transparent;
            settings.Optimieren = optimise;
            TPreviewScene scene;
            scene.SetCoarseLimit(6);
            ComputeSurfaces(picture, settings, scene);
            ASSERT_EQ(scene.CoarseStep(), 4);  // 12 x 6 cells: 3 x 2 coarse cells
            levels[optimise] = ReadCoarse(scene, 64).vertices;
            pieces[optimise] = scene.PieceCount();
        }
        EXPECT_LT(pieces[1], pieces[0]);  // merging took place
        ASSERT_EQ(levels[1].size(), levels[0].size());
        ASSERT_FALSE(levels[0].empty());
        EXPECT_EQ(0, std::memcmp(levels[0].data(), levels[1].data(),
                                 levels[0].size() * sizeof(TPreviewVertex)));
    }
}

TEST(CoarseLevel, NoneWithoutACompleteRecordOfOnePass)
{
    TReliefGrid grid;  // 4 x 3 pixels
    grid.X = {0, 1, 2, 3};
    grid.Y = {2, 1, 0};
    for (int g = 0; g < 256; ++g)
        grid.Z[g] = g / 10.0;
    const TQuad3D anyPiece{{0, 2, 0}, {1, 2, 0}, {0, 1, 0}, {1, 1, 0}};
    auto cells = [&](TPreviewScene& s) {  // the six pieces of a pass, level at gray 0
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                s.AddReliefPiece(anyPiece, {c, c + 1, r, 0, 0, 0, 0});
    };
    struct Case {
        const char* what;
        std::function<void(TPreviewScene&)> fill;
        int step;
    };
    const Case cases[] = {
        {"a whole pass", [&](TPreviewScene& s) { s.BeginPass(grid); cells(s); }, 3},
        {"pieces without a pass",
         [&](TPreviewScene& s) {
             for (int i = 0; i < 6; ++i)
                 s.AddSurface(anyPiece);
         },
         0},
        {"relief pieces without a grid", [&](TPreviewScene& s) { cells(s); }, 0},
        {"a merged run that is not flat",
         [&](TPreviewScene& s) {
             s.BeginPass(grid);
             cells(s);
             s.AddReliefPiece(anyPiece, {0, 2, 1, 0, 0, 0, 9});
         },
         0},
        {"a piece outside the grid",
         [&](TPreviewScene& s) {
             s.BeginPass(grid);
             cells(s);
             s.AddReliefPiece(anyPiece, {2, 4, 0, 0, 0, 0, 0});
         },
         0},
        {"a second pass into the same scene",
         [&](TPreviewScene& s) {
             s.BeginPass(grid);
             cells(s);
             s.BeginPass(grid);
             cells(s);
         },
         0},
        {"a grid of one column",
         [&](TPreviewScene& s) {
             TReliefGrid one = grid;
             one.X = {0};
             s.BeginPass(one);
             s.AddReliefPiece(anyPiece, {0, 1, 0, 0, 0, 0, 0});
         },
         0},
    };
    for (const Case& c : cases) {
        TPreviewScene scene;
        scene.SetCoarseLimit(0);
        c.fill(scene);
        EXPECT_EQ(scene.CoarseStep(), c.step) << c.what;
        EXPECT_EQ(scene.CoarsePieceCount(), c.step ? 1u : 0u) << c.what;
    }
}

TEST(CoarseLevel, ClearFreesTheHeightsWithThePieces)
{
    TPreviewScene scene;
    scene.SetCoarseLimit(4);
    ComputeSurfaces(Distinct(), {}, scene);
    ASSERT_EQ(scene.CoarseStep(), 4);
    scene.Clear();
    EXPECT_EQ(scene.CoarseStep(), 0);
    EXPECT_EQ(scene.CoarsePieceCount(), 0u);
    EXPECT_EQ(scene.StorageBytes(), 0u);
}

}  // namespace
}  // namespace korvante
