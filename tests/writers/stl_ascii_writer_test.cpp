#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "relief/pass.h"
#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_ascii_writer.h"

namespace korvante {
namespace {

std::string Plain(const TQuad3D& q, int stellen)
{
    std::ostringstream out;
    StlAsciiAddSurface(out, q, stellen);
    return out.str();
}

TReliefGrid SmallGrid()
{
    TReliefGrid grid;
    grid.X = {0.0, 0.5, 1.25, -3.0};
    grid.Y = {2.0, 1.0, -0.0};
    for (int g = 0; g < 256; ++g)
        grid.Z[g] = g / 10.0 - 5.0;
    return grid;
}

TQuad3D FromGrid(const TReliefGrid& grid, const TPieceRef& r)
{
    return {{grid.X[r.C0], grid.Y[r.R], grid.Z[r.G1]},
            {grid.X[r.C1], grid.Y[r.R], grid.Z[r.G2]},
            {grid.X[r.C0], grid.Y[r.R + 1], grid.Z[r.G3]},
            {grid.X[r.C1], grid.Y[r.R + 1], grid.Z[r.G4]}};
}

// Pieces that match the tables take the preformatted way; one whose corners
// are not the table values (or whose origin lies outside the tables) is
// written from its own numbers. Box faces come without origin. Either way the
// text is the plain writer's.
TEST(StlAsciiWriter, PiecesGiveThePlainTextWhicheverWayTheyTake)
{
    const TReliefGrid grid = SmallGrid();
    const TPieceRef matching{0, 1, 0, 50, 50, 50, 50};          // flat
    const TPieceRef merged{1, 3, 1, 0, 255, 128, 7};            // a run of two cells
    const TPieceRef outside{2, 4, 1, 1, 2, 3, 4};               // column 4 is not in the table
    TQuad3D moved = FromGrid(grid, merged);
    moved.P4.Z += 1e-9;                                          // not what the tables say
    const TQuad3D face{{-3, 2, 0}, {-3, -0.0, 0}, {-3, 2, -5}, {-3, -0.0, -5}};

    for (int stellen : {0, 4, 9}) {
        std::ostringstream out;
        std::string expected;
        {
            StlAsciiWriter writer(out, stellen);
            writer.BeginPass(grid);
            writer.AddReliefPiece(FromGrid(grid, matching), matching);
            writer.AddReliefPiece(FromGrid(grid, matching), matching);
            writer.AddReliefPiece(FromGrid(grid, merged), merged);
            writer.AddReliefPiece(moved, merged);
            writer.AddReliefPiece(FromGrid(grid, merged), outside);
            writer.AddSurface(face);
            writer.Finish();
            EXPECT_EQ(writer.PreformattedPieces(), 3u);
        }
        for (const TQuad3D& q : {FromGrid(grid, matching), FromGrid(grid, matching),
                                 FromGrid(grid, merged), moved, FromGrid(grid, merged), face})
            expected += Plain(q, stellen);
        EXPECT_EQ(out.str(), expected) << stellen << " decimals";
    }
}

// Through a real pass every relief piece takes the preformatted way.
TEST(StlAsciiWriter, RealPassUsesThePreformattedTexts)
{
    TPicture picture;
    picture.Raster = GrayRaster(9, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            picture.Raster.Set(x, y, static_cast<std::uint8_t>((x * 37 + y * 91) % 256));
    picture.AspectRatio = 1.5;
    picture.MinGray = 0;
    picture.MaxGray = 255;
    picture.GrayLevelCount = 54;
    TReliefSettings settings;

    std::ostringstream out;
    StlAsciiWriter writer(out, 4);
    const TPassResult pass = ComputeSurfaces(picture, settings, writer);
    writer.Finish();
    EXPECT_EQ(writer.PreformattedPieces(), 8u * 5u);
    EXPECT_EQ(pass.SurfaceCount, 8 * 5 + BoxFaceCount(settings, picture));
}

}  // namespace
}  // namespace korvante
