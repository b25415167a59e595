#pragma once
// Coordinate tables and pieces named in them, for the tests of the STL
// writers that take relief pieces by their origin.
#include <cstdint>
#include <vector>

#include "relief/quad.h"

namespace korvante::test {

// Four columns, three rows (one of them at -0) and a Z for every gray.
inline ReliefGrid smallGrid()
{
    ReliefGrid grid;
    grid.x = {0.0, 0.5, 1.25, -3.0};
    grid.y = {2.0, 1.0, -0.0};
    for (int g = 0; g < 256; ++g)
        grid.z.push_back(g / 10.0 - 5.0);
    return grid;
}

// The corners ref names in grid.
inline Quad3D fromGrid(const ReliefGrid& grid, const PieceRef& r)
{
    return {{grid.x[r.c0], grid.y[r.r], grid.z[r.g1]},
            {grid.x[r.c1], grid.y[r.r], grid.z[r.g2]},
            {grid.x[r.c0], grid.y[r.r + 1], grid.z[r.g3]},
            {grid.x[r.c1], grid.y[r.r + 1], grid.z[r.g4]}};
}

// count pieces inside smallGrid(), of every gray.
inline std::vector<PieceRef> longRow(int count)
{
    std::vector<PieceRef> row;
    for (int i = 0; i < count; ++i)
        row.push_back(PieceRef{i % 3, i % 3 + 1, i % 2, static_cast<std::uint8_t>(i),
                               static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                               static_cast<std::uint8_t>(i * 31)});
    return row;
}

// Pieces that name a column or row beyond smallGrid()'s tables.
inline std::vector<PieceRef> refsOutsideSmallGrid()
{
    return {PieceRef{3, 4, 0},           PieceRef{-1, 0, 0},          PieceRef{0, 1, 2},
            PieceRef{0, 1, -1},          PieceRef{0, 1, 0, 256, 0, 0, 0}, PieceRef{0, 1, 0, 0, 0, 0, 65535},
            PieceRef{0, 1, 0, 9, 300, 9, 9}};
}

}  // namespace korvante::test
