#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/pass.h"
#include "writers/stl/stl_binary.h"
#include "writers/stl/stl_binary_writer.h"

namespace korvante {
namespace {

std::string plain(const Quad3D& q)
{
    std::ostringstream out;
    stlBinaryAddSurface(out, q);
    return out.str();
}

ReliefGrid smallGrid()
{
    ReliefGrid grid;
    grid.x = {0.0, 0.5, 1.25, -3.0};
    grid.y = {2.0, 1.0, -0.0};
    for (int g = 0; g < 256; ++g)
        grid.z[g] = g / 10.0 - 5.0;
    return grid;
}

Quad3D fromGrid(const ReliefGrid& grid, const PieceRef& r)
{
    return {{grid.x[r.c0], grid.y[r.r], grid.z[r.g1]},
            {grid.x[r.c1], grid.y[r.r], grid.z[r.g2]},
            {grid.x[r.c0], grid.y[r.r + 1], grid.z[r.g3]},
            {grid.x[r.c1], grid.y[r.r + 1], grid.z[r.g4]}};
}

// Pieces by row, pieces one by one whether or not their corners are the
// tables' values, and box faces: every way gives the plain records, in the
// order the pieces came, across more pieces than one batch holds.
TEST(StlBinaryWriter, EveryWayGivesThePlainRecordsInOrder)
{
    const ReliefGrid grid = smallGrid();
    const PieceRef flat{0, 1, 0, 50, 50, 50, 50};
    const PieceRef merged{1, 3, 1, 0, 255, 128, 7};
    const PieceRef outside{2, 4, 1, 1, 2, 3, 4};  // column 4 is not in the tables
    Quad3D moved = fromGrid(grid, merged);
    moved.p4.z += 1e-9;  // not what the tables say
    const Quad3D face{{-3, 2, 0}, {-3, -0.0, 0}, {-3, 2, -5}, {-3, -0.0, -5}};

    std::vector<PieceRef> row;
    for (int i = 0; i < 30000; ++i)
        row.push_back(PieceRef{i % 3, i % 3 + 1, i % 2, static_cast<std::uint8_t>(i),
                               static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                               static_cast<std::uint8_t>(i * 31)});

    std::ostringstream out;
    StlBinaryWriter writer(out);
    writer.beginPass(grid);
    writer.addReliefPiece(fromGrid(grid, flat), flat);
    writer.addReliefRow(row);
    writer.addReliefPiece(moved, merged);
    writer.addReliefPiece(fromGrid(grid, merged), outside);
    writer.addReliefRow(std::span<const PieceRef>(&merged, 1));
    writer.addSurface(face);
    EXPECT_EQ(writer.finish(), 2u * (row.size() + 5));

    std::string expected = plain(fromGrid(grid, flat));
    for (const PieceRef& ref : row)
        expected += plain(fromGrid(grid, ref));
    for (const Quad3D& q : {moved, fromGrid(grid, merged), fromGrid(grid, merged), face})
        expected += plain(q);
    EXPECT_TRUE(out.str() == expected);
}

// A row is taken by origin alone, so one naming columns or rows beyond the
// tables is refused instead of read past them.
TEST(StlBinaryWriter, RowOutsideTheTablesIsRefused)
{
    const ReliefGrid grid = smallGrid();
    for (const PieceRef bad : {PieceRef{3, 4, 0}, PieceRef{-1, 0, 0}, PieceRef{0, 1, 2},
                               PieceRef{0, 1, -1}}) {
        std::ostringstream out;
        StlBinaryWriter writer(out);
        writer.beginPass(grid);
        const PieceRef row[] = {PieceRef{0, 1, 0}, bad};
        EXPECT_THROW(writer.addReliefRow(row), LogicError) << bad.c0 << " " << bad.c1 << " " << bad.r;
    }
    std::ostringstream out;
    StlBinaryWriter withoutTables(out);
    const PieceRef good{0, 1, 0};
    EXPECT_THROW(withoutTables.addReliefRow(std::span<const PieceRef>(&good, 1)), LogicError);
}

}  // namespace
}  // namespace korvante
