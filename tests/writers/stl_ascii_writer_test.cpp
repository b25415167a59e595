#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/pass.h"
#include "writers/stl/stl_ascii_writer.h"
#include "stl_grid_pieces.h"
#include "stl_pieces.h"

namespace korvante {
namespace {

std::string plain(const Quad3D& q, int decimals)
{
    std::ostringstream out;
    stlAsciiAddSurface(out, q, decimals);
    return out.str();
}

using test::fromGrid;
using test::smallGrid;

// pieces that match the tables take the preformatted way, as do rows of
// them; one whose corners are not the table values (or whose origin lies
// outside the tables) is written from its own numbers. Box faces come
// without origin. Either way the text is the plain writer's.
TEST(StlAsciiWriter, PiecesGiveThePlainTextWhicheverWayTheyTake)
{
    const ReliefGrid grid = smallGrid();
    const PieceRef matching{0, 1, 0, 50, 50, 50, 50};          // flat
    const PieceRef merged{1, 3, 1, 0, 255, 128, 7};            // a run of two cells
    const PieceRef outside{2, 4, 1, 1, 2, 3, 4};               // column 4 is not in the table
    Quad3D moved = fromGrid(grid, merged);
    moved.p4.z += 1e-9;                                          // not what the tables say
    const Quad3D face{{-3, 2, 0}, {-3, -0.0, 0}, {-3, 2, -5}, {-3, -0.0, -5}};
    const std::vector<PieceRef> row = test::longRow(9000);  // more pieces than a batch holds

    for (int decimals : {0, 4, 9}) {
        std::ostringstream out;
        std::string expected;
        {
            StlAsciiWriter writer(out, decimals);
            writer.beginPass(grid);
            writer.addReliefPiece(fromGrid(grid, matching), matching);
            writer.addReliefPiece(fromGrid(grid, matching), matching);
            writer.addReliefPiece(fromGrid(grid, merged), merged);
            writer.addReliefPiece(moved, merged);
            writer.addReliefPiece(fromGrid(grid, merged), outside);
            writer.addReliefRow(row);
            writer.addSurface(face);
            writer.finish();
            EXPECT_EQ(writer.preformattedPieces(), 3u + row.size());
        }
        for (const Quad3D& q : {fromGrid(grid, matching), fromGrid(grid, matching),
                                 fromGrid(grid, merged), moved, fromGrid(grid, merged)})
            expected += plain(q, decimals);
        for (const PieceRef& ref : row)
            expected += plain(fromGrid(grid, ref), decimals);
        expected += plain(face, decimals);
        EXPECT_EQ(out.str(), expected) << decimals << " decimals";
    }
}

// A row is taken by origin alone, so one naming columns or rows beyond the
// tables is refused instead of read past them.
TEST(StlAsciiWriter, RowOutsideTheTablesIsRefused)
{
    for (const PieceRef& bad : test::refsOutsideSmallGrid()) {
        std::ostringstream out;
        StlAsciiWriter writer(out, 4);
        writer.beginPass(smallGrid());
        const PieceRef row[] = {PieceRef{0, 1, 0}, bad};
        EXPECT_THROW(writer.addReliefRow(row), LogicError) << bad.c0 << " " << bad.c1 << " " << bad.r;
    }
}

// Through a real pass every relief piece takes the preformatted way.
TEST(StlAsciiWriter, RealPassUsesThePreformattedTexts)
{
    Picture picture;
    picture.raster = HeightRaster(9, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            picture.raster.set(x, y, static_cast<std::uint8_t>((x * 37 + y * 91) % 256));
    picture.aspectRatio = 1.5;
    picture.minGray = 0;
    picture.maxGray = 255;
    picture.grayLevelCount = 54;
    ReliefSettings settings;

    std::ostringstream out;
    StlAsciiWriter writer(out, 4);
    const PassResult pass = computeSurfaces(picture, settings, writer);
    writer.finish();
    EXPECT_EQ(writer.preformattedPieces(), 8u * 5u);
    EXPECT_EQ(pass.surfaceCount, 8 * 5 + boxFaceCount(settings, picture));
}

}  // namespace
}  // namespace korvante
