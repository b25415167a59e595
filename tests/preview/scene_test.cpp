// The preview's scene: box, normals and the vertex stream, without OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "preview/scene.h"
#include "preview_fixture.h"

namespace korvante {
namespace {

using testing_preview::LevelPiece;
using testing_preview::SlopedPiece;

TEST(PieceNormal, FollowsTheSlopeNotThePlaceOfThePiece)
{
    // A plane z = a x + b y has the normal (-a, -b, 1) / |(-a, -b, 1)|.
    const double s = 1.0 / std::sqrt(2.0);
    struct Case {
        const char* what;
        TQuad3D q;
        double nx, ny, nz;
    };
    const Case cases[] = {
        {"level at the origin", LevelPiece(0, 0, 1, 1, 0), 0, 0, 1},
        {"level far away and high", LevelPiece(100, 200, 101, 201, 7), 0, 0, 1},
        {"level below zero", LevelPiece(-5, -6, -4, -5, -3), 0, 0, 1},
        {"rising along X", SlopedPiece(0, 0, 1, 1, 0, 45), -s, 0, s},
        {"rising along X elsewhere", SlopedPiece(40, -30, 42, -28, 9, 45), -s, 0, s},
        {"rising towards the top of the picture",
         {{0, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}}, 0, -s, s},
        {"no area", LevelPiece(3, 3, 3, 3, 3), 0, 0, 1},
    };
    for (const Case& c : cases) {
        const TPoint3D n = PieceNormal(c.q);
        EXPECT_NEAR(n.X, c.nx, 1e-12) << c.what;
        EXPECT_NEAR(n.Y, c.ny, 1e-12) << c.what;
        EXPECT_NEAR(n.Z, c.nz, 1e-12) << c.what;
    }
}

TEST(PreviewScene, BoxTakesEveryCornerAndCentresOnIt)
{
    TPreviewScene scene;
    EXPECT_TRUE(scene.Empty());
    EXPECT_DOUBLE_EQ(scene.Half().X + scene.Half().Y + scene.Half().Z, 0.0);

    // The lowest X, Y and Z and the highest X and Z sit in different corners,
    // none of them in the first; nothing lies at the origin.
    scene.AddSurface({{-3, 10, 0}, {10, 10, -5}, {-3, -2, 2}, {10, -2, 1}});
    scene.AddSurface(LevelPiece(4, 4, 5, 5, 1));
    EXPECT_EQ(scene.PieceCount(), 2u);
    EXPECT_DOUBLE_EQ(scene.Min().X, -3);
    EXPECT_DOUBLE_EQ(scene.Min().Y, -2);
    EXPECT_DOUBLE_EQ(scene.Min().Z, -5);
    EXPECT_DOUBLE_EQ(scene.Max().X, 10);
    EXPECT_DOUBLE_EQ(scene.Max().Y, 10);
    EXPECT_DOUBLE_EQ(scene.Max().Z, 2);
    EXPECT_DOUBLE_EQ(scene.Centre().X, 3.5);
    EXPECT_DOUBLE_EQ(scene.Centre().Y, 4.0);
    EXPECT_DOUBLE_EQ(scene.Centre().Z, -1.5);
    EXPECT_DOUBLE_EQ(scene.Half().X, 6.5);
    EXPECT_DOUBLE_EQ(scene.Half().Y, 6.0);
    EXPECT_DOUBLE_EQ(scene.Half().Z, 3.5);

    // Positive coordinates only: the box does not reach back to the origin.
    TPreviewScene away;
    away.AddSurface(LevelPiece(20, 30, 24, 32, 6));
    EXPECT_DOUBLE_EQ(away.Centre().X, 22);
    EXPECT_DOUBLE_EQ(away.Centre().Y, 31);
    EXPECT_DOUBLE_EQ(away.Centre().Z, 6);
    EXPECT_DOUBLE_EQ(away.Half().X, 2);
}

TEST(PreviewScene, VerticesWalkTheOutlineAroundTheCentre)
{
    TPreviewScene scene;
    const TQuad3D q{{0, 4, 1}, {2, 4, 1}, {0, 0, 3}, {2, 0, 3}};
    scene.AddSurface(q);
    std::vector<TPreviewVertex> v(4);
    scene.FillVertices(0, 1, v.data());
    // Centre (1, 2, 2); order P2, P4, P3, P1.
    const TPoint3D expected[4] = {{1, 2, -1}, {1, -2, 1}, {-1, -2, 1}, {-1, 2, -1}};
    const TPoint3D n = PieceNormal(q);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(v[i].Position[0], expected[i].X) << i;
        EXPECT_FLOAT_EQ(v[i].Position[1], expected[i].Y) << i;
        EXPECT_FLOAT_EQ(v[i].Position[2], expected[i].Z) << i;
        EXPECT_NEAR(v[i].Normal[0] / 32767.0, n.X, 1e-4) << i;
        EXPECT_NEAR(v[i].Normal[1] / 32767.0, n.Y, 1e-4) << i;
        EXPECT_NEAR(v[i].Normal[2] / 32767.0, n.Z, 1e-4) << i;
    }
}

TEST(PreviewScene, DepthGreenRunsFromBottomToTopOfTheBoxBySecondCorner)
{
    struct Case {
        const char* what;
        std::vector<TQuad3D> scene;
        double green;  // of the last piece
    };
    // The box spans Z 0..10 in every case but the flat one; only the second
    // corner of a piece sets its green.
    const TQuad3D bottom = LevelPiece(0, 0, 1, 1, 0);
    const TQuad3D top = LevelPiece(0, 0, 1, 1, 10);
    const Case cases[] = {
        {"at the bottom", {top, bottom}, 1.0},
        {"halfway", {bottom, top, LevelPiece(1, 0, 2, 1, 5)}, 0.6},
        {"at the top", {bottom, top}, 0.2},
        {"second corner low, the others high",
         {bottom, top, {{0, 1, 10}, {1, 1, 0}, {0, 0, 10}, {1, 0, 10}}}, 1.0},
        {"second corner high, the others low",
         {bottom, top, {{0, 1, 0}, {1, 1, 10}, {0, 0, 0}, {1, 0, 0}}}, 0.2},
        {"box below zero, at its top",
         {LevelPiece(0, 0, 1, 1, -8), LevelPiece(0, 0, 1, 1, -4)}, 0.2},
        {"flat box", {LevelPiece(0, 0, 1, 1, 3), LevelPiece(2, 2, 3, 3, 3)}, 0.6},
    };
    for (const Case& c : cases) {
        TPreviewScene scene;
        for (const TQuad3D& q : c.scene)
            scene.AddSurface(q);
        const std::size_t last = scene.PieceCount() - 1;
        std::vector<TPreviewVertex> v(4);
        scene.FillVertices(last, 1, v.data());
        for (const TPreviewVertex& x : v) {
            EXPECT_EQ(x.Colour[0], 0) << c.what;
            EXPECT_NEAR(x.Colour[1], c.green * 255.0, 0.5) << c.what;
            EXPECT_EQ(x.Colour[2], 0) << c.what;
            EXPECT_EQ(x.Colour[3], 255) << c.what;
        }
    }
}

TEST(PreviewScene, ClearFreesThePiecesAndMarksTheSceneChanged)
{
    TPreviewScene scene;
    scene.AddSurface(LevelPiece(0, 0, 1, 1, 2));
    const auto before = scene.Revision();
    scene.Clear();
    EXPECT_TRUE(scene.Empty());
    EXPECT_NE(scene.Revision(), before);
    EXPECT_DOUBLE_EQ(scene.Max().Z, 0.0);
}

}  // namespace
}  // namespace korvante
