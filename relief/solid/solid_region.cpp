/*
 * Checks the picture and settings, derives the ring and bottom levels, then marks every cell not
 * left out and drops one cell of each corner-only contact. It then counts the cells and checks
 * that the bottom stays below every used pixel. GridTop reads the finished cell set: select finds
 * the cell of a range's first triangle and next walks on, two triangles per cell.
 */
#include "relief/solid/solid_region.h"

#include <string>

#include "relief/errors.h"
#include "relief/grid.h"

namespace korvante {

SolidRegion::SolidRegion(const Picture& picture, const ReliefSettings& settings)
    : picture_(picture), settings_(settings)
{
    width_ = picture.raster.width();
    height_ = picture.raster.height();
    // At least a 2 by 2 block of pixels is needed to make one cell.
    if (width_ < 2 || height_ < 2)
        throw Error(ProblemId::SolidPictureTooThin);
    if (settings_.mergeFlatRuns)
        throw Error(ProblemId::SolidCannotMergeFlatRuns);
    grid_ = makeReliefGrid(picture, settings_);

    const ReliefDimensions& d = settings_.dimensions;
    ring_ = settings_.closedBox && d.borderWidth > 0.0;
    ringZ_ = settings_.embossed ? 0.0 : d.reliefDepth;
    // Engraved with reliefDepth 2 and boxDepth 5 puts the ring at 2 and the bottom at -3; embossed
    // puts the ring at 0 and the bottom at -5.
    bottomZ_ = settings_.embossed ? -d.boxDepth : d.reliefDepth - d.boxDepth;

    const std::int32_t rows = height_ - 1;
    const std::int32_t cols = width_ - 1;
    const std::uint64_t perRow = cellsPerRow();
    cells_ = RankBits(static_cast<std::uint64_t>(rows) * perRow);
    auto index = [perRow](std::int32_t r, std::int32_t c) {
        return static_cast<std::uint64_t>(r) * perRow + static_cast<std::uint64_t>(c);
    };
    const LeftOut leftOut(picture.raster, settings_.ignoreWhite);
    picture.raster.visit([&](const auto* gray) {
        for (std::int32_t r = 0; r < rows; ++r) {
            // Sample rows r and r + 1 hold the upper and lower corners of cell row r.
            const auto* top = gray + static_cast<std::ptrdiff_t>(r) * width_;
            const auto* bottom = top + width_;
            // Asked first, so a picture that leaves nothing out reads no sample.
            for (std::int32_t c = 0; c < cols; ++c)
                if (!leftOut.any() || !leftOut.cell(top, bottom, c))
                    cells_.set(index(r, c));
        }
    });
    if (leftOut.any()) {
        // Dropping the lower cell of a corner-only contact touches only
        // corners that come later in this scan, so one pass settles them all.
        for (std::int32_t r = 1; r < rows; ++r)
            for (std::int32_t c = 1; c < cols; ++c) {
                const bool ul = cells_.test(index(r - 1, c - 1));
                const bool ur = cells_.test(index(r - 1, c));
                const bool ll = cells_.test(index(r, c - 1));
                const bool lr = cells_.test(index(r, c));
                // Only the two diagonal patterns are corner-only contacts; in both, the cell that
                // goes lies in row r, the later row of the scan.
                if (ul && lr && !ur && !ll)
                    cells_.reset(index(r, c));
                else if (ur && ll && !ul && !lr)
                    cells_.reset(index(r, c - 1));
            }
    }
    // Must follow the last reset: count, rank and select read the totals made here.
    cells_.finish();
    // With a ring, an empty relief still leaves a ring and a bottom to build.
    if (cells_.count() == 0 && !ring_)
        throw Error(ProblemId::SolidWouldBeEmpty);

    // The lowest corner of the relief must stay above the bottom, compared as
    // the 32-bit floats the files hold.
    bool any = false;
    float lowest = 0.0f;
    for (std::int32_t r = 0; r < height_; ++r)
        for (std::int32_t c = 0; c < width_; ++c) {
            // A pixel is used when any of the up to four cells it is a corner of is present; the
            // bounds tests skip cells off the picture's edge.
            const bool used = (r > 0 && c > 0 && cellPresent(r - 1, c - 1)) ||
                              (r > 0 && c < cols && cellPresent(r - 1, c)) ||
                              (r < rows && c > 0 && cellPresent(r, c - 1)) ||
                              (r < rows && c < cols && cellPresent(r, c));
            if (!used)
                continue;
            const float z = static_cast<float>(grid_.z[picture.raster.at(c, r)]);
            if (!any || z < lowest)
                lowest = z;
            any = true;
        }
    // Written so that a bottom equal to the lowest corner also throws.
    if (any && !(static_cast<float>(bottomZ_) < lowest))
        throw Error(settings_.embossed ? ProblemId::SolidNoThicknessEmbossed
                                       : ProblemId::SolidNoThicknessEngraved);
}

bool SolidRegion::boundaryPixel(std::int32_t r, std::int32_t c) const
{
    if (r == 0 || c == 0 || r == height_ - 1 || c == width_ - 1)
        return true;
    const bool ul = cellPresent(r - 1, c - 1);
    // An inner pixel is on the edge when its four cells are not all alike.
    return ul != cellPresent(r - 1, c) || ul != cellPresent(r, c - 1) ||
           ul != cellPresent(r, c);
}

void GridTop::triangles(std::uint64_t first, std::size_t count, PixelTriangle* out) const
{
    if (count == 0)
        return;
    const RankBits& cells = region_.cells();
    const std::uint64_t perRow = region_.cellsPerRow();
    const auto width = static_cast<std::uint64_t>(region_.width());
    std::uint64_t t = first;
    // Triangle t belongs to present cell t / 2, found once by select; later cells are reached with
    // next.
    std::uint64_t cell = cells.select(t / 2);
    for (std::size_t i = 0; i < count; ++i, ++t) {
        // Only an even t starts a new cell, so a range that starts on an odd t finishes its first
        // cell before moving on.
        if (i > 0 && t % 2 == 0)
            cell = cells.next(cell + 1);
        const std::uint64_t r = cell / perRow;
        const std::uint64_t c = cell % perRow;
        // Cells per row are one fewer than pixels per row: with width 5, cell 6 is r = 1, c = 2,
        // giving p1 = 7, p2 = 8, p3 = 12, p4 = 13.
        const std::uint64_t p1 = r * width + c;
        const std::uint64_t p2 = p1 + 1;
        const std::uint64_t p3 = p1 + width;
        const std::uint64_t p4 = p3 + 1;
        out[i] = t % 2 == 0 ? PixelTriangle{p1, p3, p4} : PixelTriangle{p1, p4, p2};
    }
}

void GridTop::markPixels(RankBits& pixels) const
{
    const RankBits& cells = region_.cells();
    const std::uint64_t perRow = region_.cellsPerRow();
    const auto width = static_cast<std::uint64_t>(region_.width());
    for (std::uint64_t cell = cells.next(0); cell < cells.size(); cell = cells.next(cell + 1)) {
        const std::uint64_t p1 = (cell / perRow) * width + cell % perRow;
        pixels.set(p1);
        pixels.set(p1 + 1);
        pixels.set(p1 + width);
        pixels.set(p1 + width + 1);
    }
}

}  // namespace korvante
