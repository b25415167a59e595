/*
 * Keeps a relief pass compactly. begin() copies the grid's coordinate tables and sizes a raster
 * with one sample per pixel, plus drawn and joined flags for each cell. record() writes a piece's
 * corner samples and marks its cells. follows() tells a caller beforehand whether a piece keeps
 * the pass's order and agrees with samples already set. A piece record() cannot hold clears
 * everything; valid() then stays false until the next begin().
 */
#include "preview/relief_heights.h"

#include <algorithm>

namespace korvante {

void ReliefHeights::begin(const ReliefGrid& grid)
{
    // Starts from nothing, so a rejected grid leaves the object invalid instead of holding an
    // older pass.
    clear();
    // Fewer than two coordinates in either direction give no cell; the INT32_MAX bound keeps the
    // casts to columns_ and rows_ below exact.
    if (grid.x.size() < 2 || grid.y.size() < 2 || grid.x.size() > INT32_MAX ||
        grid.y.size() > INT32_MAX)
        return;
    x_ = grid.x;
    y_ = grid.y;
    z_ = grid.z;
    columns_ = static_cast<std::int32_t>(grid.x.size());
    rows_ = static_cast<std::int32_t>(grid.y.size());
    // Every piece's corners are levels of the Z table (fits() makes sure),
    // so the samples take the type a picture of that many levels keeps.
    const auto levels = static_cast<std::int32_t>(std::min<std::size_t>(grid.z.size(), kWordLevels));
    samples_ = HeightRaster(columns_, rows_, 0, levels);
    // Cells lie between pixels: a 3 by 3 grid has 2 by 2 = 4 cells.
    drawn_.assign((grid.x.size() - 1) * (grid.y.size() - 1), false);
    joined_.assign(drawn_.size(), false);
    valid_ = true;
}

bool ReliefHeights::fits(const PieceRef& ref) const
{
    const std::size_t levels = z_.size();
    return ref.c0 >= 0 && ref.c1 > ref.c0 && ref.c1 < columns_ && ref.r >= 0 &&
           ref.r + 1 < rows_ && ref.g1 < levels && ref.g2 < levels && ref.g3 < levels &&
           ref.g4 < levels;
}

void ReliefHeights::record(const PieceRef& ref)
{
    if (!valid_)
        return;
    const bool fitting = fits(ref);
    const bool single = fitting && ref.c1 == ref.c0 + 1;
    const bool flat = ref.g1 == ref.g2 && ref.g1 == ref.g3 && ref.g1 == ref.g4;
    if (!fitting || !(single || flat)) {
        clear();
        return;
    }
    if (single) {
        setSample(ref.c0, ref.r, ref.g1);
        setSample(ref.c1, ref.r, ref.g2);
        setSample(ref.c0, ref.r + 1, ref.g3);
        setSample(ref.c1, ref.r + 1, ref.g4);
    } else {
        // A flat run takes g1 at every column of both its rows, so the pixels between its ends are
        // known too.
        for (std::int32_t c = ref.c0; c <= ref.c1; ++c) {
            setSample(c, ref.r, ref.g1);
            setSample(c, ref.r + 1, ref.g1);
        }
    }
    // Cells are numbered row by row, columns_ - 1 to a row. With columns_ 10, r 1, c0 2 and c1 5,
    // cells 11, 12 and 13 are marked drawn, with joined false, true, true, so only the first one
    // starts the run.
    const std::size_t row = static_cast<std::size_t>(ref.r) * static_cast<std::size_t>(columns_ - 1);
    for (std::int32_t c = ref.c0; c < ref.c1; ++c) {
        drawn_[row + static_cast<std::size_t>(c)] = true;
        joined_[row + static_cast<std::size_t>(c)] = c > ref.c0;
    }
    lastRow_ = ref.r;
    lastEnd_ = ref.c1;
    ++pieces_;
}

bool ReliefHeights::known(std::int32_t c, std::int32_t r) const
{
    // Every recorded piece sets all pixels of its cells, so a pixel is known
    // once one of the up to four cells around it is drawn.
    for (std::int32_t cr = r - 1; cr <= r; ++cr)
        for (std::int32_t cc = c - 1; cc <= c; ++cc)
            if (cr >= 0 && cc >= 0 && cr + 1 < rows_ && cc + 1 < columns_ && cellDrawn(cc, cr))
                return true;
    return false;
}

bool ReliefHeights::follows(const PieceRef& ref) const
{
    if (!valid_)
        return false;
    const bool flat = ref.g1 == ref.g2 && ref.g1 == ref.g3 && ref.g1 == ref.g4;
    if (!fits(ref) || !(ref.c1 == ref.c0 + 1 || flat))
        return false;
    // c0 equal to lastEnd_ is allowed, because the new piece then shares only the column where the
    // last one ended.
    if (ref.r < lastRow_ || (ref.r == lastRow_ && ref.c0 < lastEnd_))
        return false;
    // Corner samples along both rows: a run is flat, a single cell has four.
    for (std::int32_t c = ref.c0; c <= ref.c1; ++c)
        for (std::int32_t r = ref.r; r <= ref.r + 1; ++r) {
            Sample g = ref.g1;
            if (c == ref.c1 && r == ref.r)
                g = ref.g2;
            else if (c == ref.c0 && r == ref.r + 1)
                g = ref.g3;
            else if (c == ref.c1 && r == ref.r + 1)
                g = ref.g4;
            if (known(c, r) && sample(c, r) != g)
                return false;
        }
    return true;
}

void ReliefHeights::clear()
{
    // Swapping with an empty vector also frees the capacity, which the vector's own clear() would
    // keep.
    std::vector<double>().swap(x_);
    std::vector<double>().swap(y_);
    std::vector<double>().swap(z_);
    samples_ = HeightRaster();
    std::vector<bool>().swap(drawn_);
    std::vector<bool>().swap(joined_);
    columns_ = rows_ = 0;
    // -1 lets the next pass's first piece, one on row 0 included, pass the order test in
    // follows().
    lastRow_ = -1;
    lastEnd_ = 0;
    pieces_ = 0;
    valid_ = false;
}

}  // namespace korvante
