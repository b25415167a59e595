// The preview's scene: box, normals and the vertex stream, without openGL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "preview/scene.h"
#include "preview_fixture.h"

namespace korvante {
namespace {

using testing_preview::levelPiece;
using testing_preview::slopedPiece;

TEST(pieceNormal, FollowsTheSlopeNotThePlaceOfThePiece)
{
    // A plane z = a x + b y has the normal (-a, -b, 1) / |(-a, -b, 1)|.
    const double s = 1.0 / std::sqrt(2.0);
    struct Case {
        const char* what;
        Quad3D q;
        double nx, ny, nz;
    };
    const Case cases[] = {
        {"level at the origin", levelPiece(0, 0, 1, 1, 0), 0, 0, 1},
        {"level far away and high", levelPiece(100, 200, 101, 201, 7), 0, 0, 1},
        {"level below zero", levelPiece(-5, -6, -4, -5, -3), 0, 0, 1},
        {"rising along X", slopedPiece(0, 0, 1, 1, 0, 45), -s, 0, s},
        {"rising along X elsewhere", slopedPiece(40, -30, 42, -28, 9, 45), -s, 0, s},
        {"rising towards the top of the picture",
         {{0, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}}, 0, -s, s},
        {"no area", levelPiece(3, 3, 3, 3, 3), 0, 0, 1},
    };
    for (const Case& c : cases) {
        const Point3D n = pieceNormal(c.q);
        EXPECT_NEAR(n.x, c.nx, 1e-12) << c.what;
        EXPECT_NEAR(n.y, c.ny, 1e-12) << c.what;
        EXPECT_NEAR(n.z, c.nz, 1e-12) << c.what;
    }
}

TEST(PreviewScene, BoxTakesEveryCornerAndCentresOnIt)
{
    PreviewScene scene;
    EXPECT_TRUE(scene.empty());
    EXPECT_DOUBLE_EQ(scene.half().x + scene.half().y + scene.half().z, 0.0);

    // The lowest X, Y and Z and the highest X and Z sit in different corners,
    // none of them in the first; nothing lies at the origin.
    scene.addSurface({{-3, 10, 0}, {10, 10, -5}, {-3, -2, 2}, {10, -2, 1}});
    scene.addSurface(levelPiece(4, 4, 5, 5, 1));
    EXPECT_EQ(scene.pieceCount(), 2u);
    EXPECT_DOUBLE_EQ(scene.min().x, -3);
    EXPECT_DOUBLE_EQ(scene.min().y, -2);
    EXPECT_DOUBLE_EQ(scene.min().z, -5);
    EXPECT_DOUBLE_EQ(scene.max().x, 10);
    EXPECT_DOUBLE_EQ(scene.max().y, 10);
    EXPECT_DOUBLE_EQ(scene.max().z, 2);
    EXPECT_DOUBLE_EQ(scene.centre().x, 3.5);
    EXPECT_DOUBLE_EQ(scene.centre().y, 4.0);
    EXPECT_DOUBLE_EQ(scene.centre().z, -1.5);
    EXPECT_DOUBLE_EQ(scene.half().x, 6.5);
    EXPECT_DOUBLE_EQ(scene.half().y, 6.0);
    EXPECT_DOUBLE_EQ(scene.half().z, 3.5);

    // Positive coordinates only: the box does not reach back to the origin.
    PreviewScene away;
    away.addSurface(levelPiece(20, 30, 24, 32, 6));
    EXPECT_DOUBLE_EQ(away.centre().x, 22);
    EXPECT_DOUBLE_EQ(away.centre().y, 31);
    EXPECT_DOUBLE_EQ(away.centre().z, 6);
    EXPECT_DOUBLE_EQ(away.half().x, 2);
}

TEST(PreviewScene, VerticesWalkTheOutlineAroundTheCentre)
{
    PreviewScene scene;
    const Quad3D q{{0, 4, 1}, {2, 4, 1}, {0, 0, 3}, {2, 0, 3}};
    scene.addSurface(q);
    std::vector<PreviewVertex> v(4);
    scene.fillVertices(0, 1, v.data());
    // centre (1, 2, 2); order P2, P4, P3, P1.
    const Point3D expected[4] = {{1, 2, -1}, {1, -2, 1}, {-1, -2, 1}, {-1, 2, -1}};
    const Point3D n = pieceNormal(q);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].position[0], expected[i].x) << i;
        EXPECT_FLOAT_EQ(v[i].position[1], expected[i].y) << i;
        EXPECT_FLOAT_EQ(v[i].position[2], expected[i].z) << i;
        EXPECT_NEAR(v[i].normal[0] / 32767.0, n.x, 1e-4) << i;
        EXPECT_NEAR(v[i].normal[1] / 32767.0, n.y, 1e-4) << i;
        EXPECT_NEAR(v[i].normal[2] / 32767.0, n.z, 1e-4) << i;
    }
}

TEST(PreviewScene, DepthGreenRunsFromBottomToTopOfTheBoxBySecondCorner)
{
    struct Case {
        const char* what;
        std::vector<Quad3D> scene;
        double green;  // of the last piece
    };
    // The box spans Z 0..10 in every case but the flat one; only the second
    // corner of a piece sets its green.
    const Quad3D bottom = levelPiece(0, 0, 1, 1, 0);
    const Quad3D top = levelPiece(0, 0, 1, 1, 10);
    const Case cases[] = {
        {"at the bottom", {top, bottom}, 1.0},
        {"halfway", {bottom, top, levelPiece(1, 0, 2, 1, 5)}, 0.6},
        {"at the top", {bottom, top}, 0.2},
        {"second corner low, the others high",
         {bottom, top, {{0, 1, 10}, {1, 1, 0}, {0, 0, 10}, {1, 0, 10}}}, 1.0},
        {"second corner high, the others low",
         {bottom, top, {{0, 1, 0}, {1, 1, 10}, {0, 0, 0}, {1, 0, 0}}}, 0.2},
        {"box below zero, at its top",
         {levelPiece(0, 0, 1, 1, -8), levelPiece(0, 0, 1, 1, -4)}, 0.2},
        {"flat box", {levelPiece(0, 0, 1, 1, 3), levelPiece(2, 2, 3, 3, 3)}, 0.6},
    };
    for (const Case& c : cases) {
        PreviewScene scene;
        for (const Quad3D& q : c.scene)
            scene.addSurface(q);
        const std::size_t last = scene.pieceCount() - 1;
        std::vector<PreviewVertex> v(4);
        scene.fillVertices(last, 1, v.data());
        for (const PreviewVertex& x : v) {
            EXPECT_EQ(x.colour[0], 0) << c.what;
            EXPECT_NEAR(x.colour[1], c.green * 255.0, 0.5) << c.what;
            EXPECT_EQ(x.colour[2], 0) << c.what;
            EXPECT_EQ(x.colour[3], 255) << c.what;
        }
    }
}

TEST(PreviewScene, ClearFreesThePiecesAndMarksTheSceneChanged)
{
    PreviewScene scene;
    scene.addSurface(levelPiece(0, 0, 1, 1, 2));
    const auto before = scene.revision();
    scene.clear();
    EXPECT_TRUE(scene.empty());
    EXPECT_NE(scene.revision(), before);
    EXPECT_DOUBLE_EQ(scene.max().z, 0.0);
}

}  // namespace
}  // namespace korvante
