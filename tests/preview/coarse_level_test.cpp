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
#include "preview_fixture.h"
#include "relief/grid.h"
#include "relief/pass.h"

namespace korvante {
namespace {

using testing_preview::grayPicture;

// 8 x 6 pixels, every gray different: 7 x 5 relief pieces.
Picture distinct(const std::vector<std::pair<int, int>>& white = {})
{
    // The gray 10r + c + 1 runs from 1 to 58, and no two pixels share one, since c stays below 10.
    Picture p = grayPicture(8, 6, [](int c, int r) { return 10 * r + c + 1; });
    for (auto [c, r] : white)
        p.raster.set(c, r, 255);
    // White is 255, above every other gray, so the maximum changes only when white pixels are set.
    p.maxGray = white.empty() ? p.maxGray : 255;
    return p;
}

// The coarse level read back as pieces. Each piece carries its normal and its four vertices in the
// order the scene wrote them.
struct CoarseOutput {
    std::vector<Quad3D> quads;  // corners in model coordinates
    std::vector<std::array<double, 3>> normals;
    std::vector<PreviewVertex> vertices;
};

// Reads the coarse level back into pieces; the vertices walk P2, P4, P3, P1.
CoarseOutput readCoarse(const PreviewScene& scene, std::size_t chunk)
{
    CoarseOutput out;
    // The callback may be called several times; every batch must hold whole pieces, at least one
    // and at most chunk of them.
    scene.fillCoarseVertices(chunk, [&](const PreviewVertex* v, std::size_t vertices) {
        // Four-cornered pieces only here.
        EXPECT_GE(vertices, 4u);
        EXPECT_LE(vertices, 4 * chunk);
        EXPECT_EQ(vertices % 4, 0u);
        out.vertices.insert(out.vertices.end(), v, v + vertices);
    });
    // Vertex positions are relative to the scene centre, so the centre is added back before
    // comparing with model coordinates.
    const Point3D c = scene.centre();
    auto at = [&](const PreviewVertex& v) {
        return Point3D{v.position[0] + c.x, v.position[1] + c.y, v.position[2] + c.z};
    };
    for (std::size_t i = 0; i + 3 < out.vertices.size(); i += 4) {
        const PreviewVertex* v = &out.vertices[i];
        // The vertices come as P2, P4, P3, P1, so v[3] is P1, v[0] is P2, v[2] is P3 and v[1] is
        // P4. The normal is read from the first vertex, whose components are scaled by 32767.
        out.quads.push_back({at(v[3]), at(v[0]), at(v[2]), at(v[1])});
        out.normals.push_back({v[0].normal[0] / 32767.0, v[0].normal[1] / 32767.0,
                               v[0].normal[2] / 32767.0});
    }
    return out;
}

// The relief piece over pixel columns c0..c1 and rows r0..r1, straight from
// the picture's grays and the pass's coordinate tables.
Quad3D expected(const Picture& p, const ReliefGrid& g, int c0, int r0, int c1, int r1)
{
    // A corner takes x from its column, y from its row, and z from the height table at that
    // pixel's gray. p1 and p2 lie on row r0, and p3 and p4 on row r1.
    auto corner = [&](int c, int r) {
        return Point3D{g.x[c], g.y[r], g.z[p.raster.at(c, r)]};
    };
    return {corner(c0, r0), corner(c1, r0), corner(c0, r1), corner(c1, r1)};
}

::testing::AssertionResult sameQuad(const Quad3D& got, const Quad3D& want)
{
    const Point3D* a[4] = {&got.p1, &got.p2, &got.p3, &got.p4};
    const Point3D* b[4] = {&want.p1, &want.p2, &want.p3, &want.p4};
    // Each coordinate of each corner must agree within 1e-4; the first corner that does not is
    // named in the failure.
    for (int k = 0; k < 4; ++k) {
        if (std::abs(a[k]->x - b[k]->x) > 1e-4 || std::abs(a[k]->y - b[k]->y) > 1e-4 ||
            std::abs(a[k]->z - b[k]->z) > 1e-4)
            return ::testing::AssertionFailure()
                   << "corner P" << k + 1 << " is (" << a[k]->x << ", " << a[k]->y << ", "
                   << a[k]->z << "), expected (" << b[k]->x << ", " << b[k]->y << ", " << b[k]->z
                   << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST(coarseStep, IsTheSmallestStepThatKeepsTheCoarseCellsWithinTheLimit)
{
    struct Case {
        int cellsX, cellsY;
        std::size_t limit;
        int step;
    };
    // As the cases show, the step is the smallest step of at least 2 whose ceil(cellsX / step) *
    // ceil(cellsY / step) cells fit the limit. For example, 1000 / 3 rounds up to 334. When no
    // step fits, the step is the one that leaves a single cell.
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
        EXPECT_EQ(coarseStep(c.cellsX, c.cellsY, c.limit), c.step)
            << c.cellsX << " x " << c.cellsY << " within " << c.limit;
}

TEST(CoarseLevel, TakesItsCornersFromEveryStepthPixelAndKeepsTheBoxFacesAsTheyAre)
{
    // 8 x 6 pixels make 7 x 5 = 35 relief pieces. With a limit of 4, step 3 would leave 3 x 2 = 6
    // cells, so step 4 gives 2 x 2. The box faces come after the relief pieces in both levels.
    const Picture picture = distinct();
    const ReliefSettings settings;  // with the box
    const ReliefGrid grid = makeReliefGrid(picture, settings);
    PreviewScene scene;
    scene.setCoarseLimit(4);
    computeSurfaces(picture, settings, scene);
    const auto box = static_cast<std::size_t>(boxFaceCount(settings, picture));
    ASSERT_GT(box, 0u);
    ASSERT_EQ(scene.pieceCount(), 35 + box);
    ASSERT_EQ(scene.coarseStep(), 4);
    ASSERT_EQ(scene.coarsePieceCount(), 4 + box);

    // columns 0-4 and 4-7, rows 0-4 and 4-5: the last coarse cells are short.
    const Quad3D relief[4] = {expected(picture, grid, 0, 0, 4, 4),
                               expected(picture, grid, 4, 0, 7, 4),
                               expected(picture, grid, 0, 4, 4, 5),
                               expected(picture, grid, 4, 4, 7, 5)};
    std::vector<PreviewVertex> boxVertices(4 * box);
    // The box faces are the last box pieces of the full level; their vertices serve as the
    // reference for the coarse copies.
    scene.fillVertices(scene.pieceCount() - box, box, boxVertices.data());

    // Chunks of 1, 3 and 1000 pieces make the output split into many batches, into uneven batches,
    // and into one batch.
    for (std::size_t chunk : {1u, 3u, 1000u}) {
        SCOPED_TRACE(chunk);
        const CoarseOutput out = readCoarse(scene, chunk);
        ASSERT_EQ(out.quads.size(), 4 + box);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(sameQuad(out.quads[i], relief[i])) << "coarse piece " << i;
            const Point3D n = pieceNormal(relief[i]);
            EXPECT_NEAR(out.normals[i][0], n.x, 1e-4) << i;
            EXPECT_NEAR(out.normals[i][1], n.y, 1e-4) << i;
            EXPECT_NEAR(out.normals[i][2], n.z, 1e-4) << i;
            for (int k = 0; k < 4; ++k)  // depth green by the second corner
                EXPECT_NEAR(out.vertices[4 * i + k].colour[1],
                            255.0 * scene.transparencyGreen(relief[i].p2.z), 0.51);
        }
        for (std::size_t v = 0; v < boxVertices.size(); ++v) {
            // The four coarse relief pieces take the first 16 vertices, and the box vertices must
            // follow them byte for byte.
            const PreviewVertex& a = out.vertices[16 + v];
            const PreviewVertex& b = boxVertices[v];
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
    // Without a box, there are 35 relief pieces. A limit of 34 gives step 2, which is 4 x 3 = 12
    // cells. A limit of 6 gives step 3, which is 3 x 2 = 6 cells. A limit of 0 gives step 7, which
    // is one cell. The default limit is far above this scene, so it gets no coarse level.
    const Case cases[] = {
        {PreviewScene::kDefaultCoarseLimit, 0, 0},
        {35, 0, 0},   // 35 relief pieces: at the limit the scene draws in full
        {34, 2, 12},  // 4 x 3
        {6, 3, 6},
        {0, 7, 1},
    };
    for (const Case& c : cases) {
        PreviewScene scene;
        scene.setCoarseLimit(c.limit);
        ReliefSettings settings;
        settings.closedBox = false;
        computeSurfaces(distinct(), settings, scene);
        EXPECT_EQ(scene.coarseStep(), c.step) << c.limit;
        EXPECT_EQ(scene.coarsePieceCount(), c.pieces) << c.limit;
        EXPECT_EQ(readCoarse(scene, 64).quads.size(), c.pieces) << c.limit;
    }
}

TEST(CoarseLevel, LeavesOutEveryCoarseCellOverALeftOutCell)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> white;
        std::vector<int> kept;  // coarse cells 0 1 / 2 3 as in the test above
    };
    // A coarse cell is dropped when any fine cell inside it touches a white pixel. Pixel (4, 4) is
    // a corner of all four coarse cells, so it removes them all. Pixel (7, 2) lies only on the
    // right edge of the top right cell.
    const Case cases[] = {
        {"no white", {}, {0, 1, 2, 3}},
        {"inside the top right coarse cell", {{5, 1}}, {0, 2, 3}},
        {"on the pixel all four coarse cells share", {{4, 4}}, {}},
        {"in the bottom right pixel", {{7, 5}}, {0, 1, 2}},
        {"in the top left pixel and on the right edge", {{0, 0}, {7, 2}}, {2, 3}},
    };
    // Column and row spans of the coarse cells 0 to 3, the same as in the first CoarseLevel test.
    const int spans[4][4] = {{0, 0, 4, 4}, {4, 0, 7, 4}, {0, 4, 4, 5}, {4, 4, 7, 5}};
    for (const Case& c : cases) {
        // Each case runs both with and without merging of flat runs, and both runs must leave out
        // the same coarse cells.
        for (bool optimise : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.what << (optimise ? ", merged" : ""));
            const Picture picture = distinct(c.white);
            ReliefSettings settings;
            settings.closedBox = false;
            settings.ignoreWhite = true;
            settings.mergeFlatRuns = optimise;
            const ReliefGrid grid = makeReliefGrid(picture, settings);
            PreviewScene scene;
            scene.setCoarseLimit(4);
            computeSurfaces(picture, settings, scene);
            ASSERT_EQ(scene.coarseStep(), 4);
            const CoarseOutput out = readCoarse(scene, 64);
            ASSERT_EQ(out.quads.size(), c.kept.size());
            for (std::size_t i = 0; i < c.kept.size(); ++i) {
                const int* s = spans[c.kept[i]];
                EXPECT_TRUE(sameQuad(out.quads[i], expected(picture, grid, s[0], s[1], s[2], s[3])))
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
        Picture picture = grayPicture(13, 7, field);
        for (auto [x, y] : c.white)
            picture.raster.set(x, y, 255);
        picture.maxGray = 255;
        std::vector<PreviewVertex> levels[2];
        std::size_t pieces[2] = {0, 0};
        for (bool optimise : {false, true}) {
            ReliefSettings settings;
            settings.ignoreWhite = c.transparent;
            settings.mergeFlatRuns = optimise;
            PreviewScene scene;
            scene.setCoarseLimit(6);
            computeSurfaces(picture, settings, scene);
            // With a limit of 6, step 3 would leave 4 x 2 = 8 cells, so step 4 is taken.
            ASSERT_EQ(scene.coarseStep(), 4);  // 12 x 6 cells: 3 x 2 coarse cells
            // Indexing by the bool stores the unmerged level at 0 and the merged level at 1.
            levels[optimise] = readCoarse(scene, 64).vertices;
            pieces[optimise] = scene.pieceCount();
        }
        EXPECT_LT(pieces[1], pieces[0]);  // merging took place
        ASSERT_EQ(levels[1].size(), levels[0].size());
        ASSERT_FALSE(levels[0].empty());
        // The two coarse levels must match byte for byte; merging may reduce only the full level's
        // piece count.
        EXPECT_EQ(0, std::memcmp(levels[0].data(), levels[1].data(),
                                 levels[0].size() * sizeof(PreviewVertex)));
    }
}

TEST(CoarseLevel, NoneWithoutACompleteRecordOfOnePass)
{
    // 4 x 3 pixels make 3 x 2 cells. With a limit of 0, step 3 leaves one cell, so a valid pass
    // gives step 3 and one coarse piece.
    const ReliefGrid grid = testing_preview::tinyGrid();  // 4 x 3 pixels
    const Quad3D anyPiece{{0, 2, 0}, {1, 2, 0}, {0, 1, 0}, {1, 1, 0}};
    // Each piece spans column c to c + 1 in row r, with the remaining fields at 0.
    auto cells = [&](PreviewScene& s) {  // the six pieces of a pass, level at gray 0
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                s.addReliefPiece(anyPiece, {c, c + 1, r, 0, 0, 0, 0});
    };
    struct Case {
        const char* what;
        std::function<void(PreviewScene&)> fill;
        int step;
    };
    const Case cases[] = {
        {"a whole pass", [&](PreviewScene& s) { s.beginPass(grid); cells(s); }, 3},
        {"pieces without a pass",
         [&](PreviewScene& s) {
             for (int i = 0; i < 6; ++i)
                 s.addSurface(anyPiece);
         },
         0},
        {"relief pieces without a grid", [&](PreviewScene& s) { cells(s); }, 0},
        {"a merged run that is not flat",
         [&](PreviewScene& s) {
             s.beginPass(grid);
             cells(s);
             s.addReliefPiece(anyPiece, {0, 2, 1, 0, 0, 0, 9});
         },
         0},
        {"a piece outside the grid",
         [&](PreviewScene& s) {
             s.beginPass(grid);
             cells(s);
             s.addReliefPiece(anyPiece, {2, 4, 0, 0, 0, 0, 0});
         },
         0},
        {"a second pass into the same scene",
         [&](PreviewScene& s) {
             s.beginPass(grid);
             cells(s);
             s.beginPass(grid);
             cells(s);
         },
         0},
        {"a grid of one column",
         [&](PreviewScene& s) {
             ReliefGrid one = grid;
             one.x = {0};
             s.beginPass(one);
             s.addReliefPiece(anyPiece, {0, 1, 0, 0, 0, 0, 0});
         },
         0},
    };
    for (const Case& c : cases) {
        PreviewScene scene;
        // A limit of 0 asks for a coarse level whenever the scene's record allows one, so only the
        // record decides the step.
        scene.setCoarseLimit(0);
        c.fill(scene);
        EXPECT_EQ(scene.coarseStep(), c.step) << c.what;
        // A valid record always gives exactly one coarse piece here, and a rejected record gives
        // none.
        EXPECT_EQ(scene.coarsePieceCount(), c.step ? 1u : 0u) << c.what;
    }
}

TEST(CoarseLevel, ClearFreesTheHeightsWithThePieces)
{
    PreviewScene scene;
    scene.setCoarseLimit(4);
    computeSurfaces(distinct(), {}, scene);
    ASSERT_EQ(scene.coarseStep(), 4);
    // clear must drop the coarse level and its stored heights along with the pieces, leaving no
    // storage in use.
    scene.clear();
    EXPECT_EQ(scene.coarseStep(), 0);
    EXPECT_EQ(scene.coarsePieceCount(), 0u);
    EXPECT_EQ(scene.storageBytes(), 0u);
}

}  // namespace
}  // namespace korvante
