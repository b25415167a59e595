#pragma once
// The coarse copy of a relief drawn while the user steers: every k-th pixel
// column and row of the recorded heights, so a large relief costs the
// renderer a fraction of its pieces during a drag.
#include <cstddef>
#include <cstdint>

#include "preview/relief_heights.h"

namespace korvante {

// The smallest step k >= 2 that brings the coarse cells of a relief of
// cellsX x cellsY cells, ceil(cellsX / k) x ceil(cellsY / k), to at most limit
// (or to a single coarse cell when the limit is smaller than that).
std::int32_t coarseStep(std::int32_t cellsX, std::int32_t cellsY, std::size_t limit);

// Calls visit(q) for every coarse piece of heights at the given step, row by
// row from the top, left to right. Coarse cell (i, j) spans pixel columns
// i k .. min((i + 1) k, W - 1) and rows j k .. min((j + 1) k, H - 1); its
// corners are those four pixels in the order of a relief piece. A coarse cell
// is left out when any cell it covers was not drawn, so pieces the pass left
// out (white pixels) stay out.
template <typename Visit>
void forEachCoarsePiece(const ReliefHeights& heights, std::int32_t step, Visit&& visit)
{
    if (!heights.valid() || step < 1)
        return;
    const std::int32_t lastColumn = heights.columns() - 1;
    const std::int32_t lastRow = heights.rows() - 1;
    for (std::int32_t r0 = 0; r0 < lastRow; r0 += step) {
        const std::int32_t r1 = r0 + step < lastRow ? r0 + step : lastRow;
        for (std::int32_t c0 = 0; c0 < lastColumn; c0 += step) {
            const std::int32_t c1 = c0 + step < lastColumn ? c0 + step : lastColumn;
            bool whole = true;
            for (std::int32_t r = r0; r < r1 && whole; ++r)
                for (std::int32_t c = c0; c < c1 && whole; ++c)
                    whole = heights.cellDrawn(c, r);
            if (whole) {
                const Quad3D q{heights.corner(c0, r0), heights.corner(c1, r0),
                                heights.corner(c0, r1), heights.corner(c1, r1)};
                visit(q);
            }
        }
    }
}

}  // namespace korvante
