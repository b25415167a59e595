/*
 * Builds a closed mesh from a region and a top surface without storing its triangles. Vertices
 * live in three rank sets: relief pixels, ring corners, and bottom corners, the last two on a grid
 * extended by one position on every side. They are numbered in that order by rank, so indexOf and
 * cornerOfVertex convert with rank and select. build fills the sets and counts, band by band, the
 * wall, ring and bottom triangles; cornerTriangles numbers the top's triangles first, then replays
 * only the bands a requested range reaches with the same band code.
 */
#include "relief/solid/watertight_solid.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "relief/errors.h"

namespace korvante {

namespace {

using Corner = WatertightSolid::Corner;
using Level = WatertightSolid::Level;

// One vertex of a chain along a wall edge or a row of the bottom, with the
// value that orders the chain (height or column).
struct ChainVertex {
    // The corner this vertex stands for; the key only orders it within its chain.
    Corner corner;
    double key = 0.0;
};

// Holds up to three vertices inline, which is all one wall position gathers (bottom, ring level,
// relief); setting large sends every push to that vector instead, as the bottom's rows do.
struct Chain {
    std::array<ChainVertex, 3> small{};
    std::vector<ChainVertex>* large = nullptr;
    std::size_t size = 0;

    void push(const ChainVertex& v)
    {
        if (large)
            large->push_back(v);
        else
            small[size] = v;
        ++size;
    }
    // Reads from whichever store push wrote to.
    const ChainVertex& operator[](std::size_t i) const { return large ? (*large)[i] : small[i]; }
};

// Triangulates the strip between two chains without a triangle of zero area:
// each triangle takes one edge of one chain and a vertex of the other, and
// the chains lie on different lines. Seen from the side the normals point to,
// chain a runs along the left, b along the right, both from the low key up.
template <typename Sink>
void zipper(const Chain& a, const Chain& b, Sink& sink)
{
    std::size_t i = 0;
    std::size_t j = 0;
    // A two-pointer merge: each step takes the chain whose next key is lower, ties going to b, and
    // once one chain is used up the other finishes alone, making (a.size - 1) + (b.size - 1)
    // triangles. Both chains need a vertex, since a[i] and b[j] are read on every step.
    while (i + 1 < a.size || j + 1 < b.size) {
        const bool advanceB = i + 1 == a.size || (j + 1 < b.size && b[j + 1].key <= a[i + 1].key);
        if (advanceB) {
            sink(a[i].corner, b[j].corner, b[j + 1].corner);
            ++j;
        } else {
            sink(a[i].corner, b[j].corner, a[i + 1].corner);
            ++i;
        }
    }
}

}  // namespace

WatertightSolid::WatertightSolid(const Picture& picture, const ReliefSettings& settings)
    : region_(std::make_unique<SolidRegion>(picture, settings))
{
    // The top must exist before build, which asks it for its pixels and triangle count.
    top_ = std::make_unique<GridTop>(*region_);
    build();
}

WatertightSolid::WatertightSolid(std::unique_ptr<SolidRegion> region, std::unique_ptr<SolidTop> top)
    : region_(std::move(region)), top_(std::move(top))
{
    if (!region_ || !top_)
        throw LogicError("a watertight solid needs a region and a top");
    build();
}

WatertightSolid::~WatertightSolid() = default;

void WatertightSolid::build()
{
    width_ = region_->width();
    height_ = region_->height();
    const auto pixels = static_cast<std::uint64_t>(width_) * static_cast<std::uint64_t>(height_);
    reliefVertices_ = RankBits(pixels);
    // Only pixels a top triangle uses become relief vertices; the rest of the picture gets no
    // number.
    top_->markPixels(reliefVertices_);
    reliefVertices_.finish();
    if (!top_->keepsEveryEdgePixel()) {
        const auto w = static_cast<std::uint64_t>(width_);
        const auto h = static_cast<std::uint64_t>(height_);
        // A column-major copy at position c * height + r lets keptAlong search a column with the
        // same rank, select and next it uses along a row: with width 4 and height 3, pixel 6 (r 1,
        // c 2) becomes 7.
        columnVertices_ = RankBits(pixels);
        for (std::uint64_t p = reliefVertices_.next(0); p < pixels; p = reliefVertices_.next(p + 1))
            columnVertices_.set((p % w) * h + p / w);
        columnVertices_.finish();
    }
    topCount_ = top_->triangleCount();

    // The extended grid adds a row and a column on each side, so corners run from -1 to height and
    // from -1 to width, and the ring's outer corners get positions.
    const std::uint64_t extended =
        static_cast<std::uint64_t>(width_ + 2) * static_cast<std::uint64_t>(height_ + 2);
    ringVertices_ = RankBits(extended);
    bottomVertices_ = RankBits(extended);
    const bool ring = region_->hasRing();
    const float ringZ = static_cast<float>(region_->ringLevel());
    auto position = [&](std::int32_t r, std::int32_t c) {
        // A corner is a bottom vertex where the cells around it, frame cells included, are not all
        // alike.
        const bool ul = present(r - 1, c - 1);
        if (ul != present(r - 1, c) || ul != present(r, c - 1) || ul != present(r, c))
            bottomVertices_.set(extendedIndex(r, c));
        // A relief corner at the ring's height is the ring's corner too.
        if (ring && touchesRing(r, c) && !(reliefVertex(r, c) && reliefZ(r, c) == ringZ))
            ringVertices_.set(extendedIndex(r, c));
    };
    for (std::int32_t r = -1; r <= height_; ++r) {
        // The first two and last two corner rows touch frame cells or lie beyond the real ones, so
        // they go corner by corner.
        if (r < 1 || r > height_ - 2) {
            for (std::int32_t c = -1; c <= width_; ++c)
                position(r, c);
            continue;
        }
        // Inside the frame no corner touches the ring, and a corner of the
        // bottom is one whose four cells are not all alike: 64 at a time.
        for (std::int32_t c : {-1, 0, width_ - 1, width_})
            position(r, c);
        for (std::int32_t c = 1; c <= width_ - 2; c += 64) {
            // n is the number of inner corners in this block: with width 100, c = 1 covers 64 and
            // c = 65 covers the remaining 34.
            const std::int32_t n = std::min(64, width_ - 2 - c + 1);
            const std::uint64_t a = cellBits(r - 1, c - 1);
            // Bit k is set where one of the cells around corner c + k differs from its upper-left
            // cell, the same test position makes.
            std::uint64_t mixed = (a ^ cellBits(r - 1, c)) | (a ^ cellBits(r, c - 1)) | (a ^ cellBits(r, c));
            // Masks off bits past the row's last inner corner in a short final block.
            if (n < 64)
                mixed &= (std::uint64_t{1} << n) - 1;
            for (; mixed != 0; mixed &= mixed - 1)
                bottomVertices_.set(extendedIndex(r, c + std::countr_zero(mixed)));
        }
    }
    ringVertices_.finish();
    bottomVertices_.finish();
    // Numbering runs through relief vertices first, then ring, then bottom.
    vertexCount_ = reliefVertices_.count() + ringVertices_.count() + bottomVertices_.count();
    // Vertex indices are written as 32-bit numbers.
    if (vertexCount_ > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(Problem(ProblemId::SolidTooManyVertices, vertexCount_));

    // One start per band from -1 to height, at offset b + 1, plus a final total: height + 3
    // entries, five for a height of 2.
    bandStart_.assign(static_cast<std::size_t>(height_) + 3, 0);
    std::uint64_t total = 0;
    for (std::int32_t b = -1; b <= height_; ++b) {
        bandStart_[static_cast<std::size_t>(b + 1)] = total;
        // Counted with the band code that cornerTriangles replays, so each band's start matches
        // the triangles it emits.
        band(b, [&total](const Corner&, const Corner&, const Corner&) { ++total; });
    }
    bandStart_.back() = total;
}

bool WatertightSolid::present(std::int32_t r, std::int32_t c) const
{
    // Cells run from -1 to height - 1 and to width - 1; the outermost rows and columns are the
    // frame around the real cells.
    if (r < -1 || c < -1 || r > height_ - 1 || c > width_ - 1)
        return false;
    if (r >= 0 && c >= 0 && r < height_ - 1 && c < width_ - 1)
        return region_->cellPresent(r, c);
    // Frame cells exist only when the region has a ring: present(-1, 5) equals hasRing().
    return region_->hasRing();
}

bool WatertightSolid::isRing(std::int32_t r, std::int32_t c) const
{
    if (!region_->hasRing() || r < -1 || c < -1 || r > height_ - 1 || c > width_ - 1)
        return false;
    // Inside those bounds any frame cell is ring: row -1 or height - 1, or column -1 or width - 1.
    return r < 0 || c < 0 || r == height_ - 1 || c == width_ - 1;
}

bool WatertightSolid::touchesRing(std::int32_t r, std::int32_t c) const
{
    // Corner (r, c) is shared by the cells (r - 1, c - 1) through (r, c).
    return isRing(r - 1, c - 1) || isRing(r - 1, c) || isRing(r, c - 1) || isRing(r, c);
}

bool WatertightSolid::reliefVertex(std::int32_t r, std::int32_t c) const
{
    if (r < 0 || c < 0 || r >= height_ || c >= width_)
        return false;
    return reliefVertices_.test(static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(width_) +
                                static_cast<std::uint64_t>(c));
}

float WatertightSolid::reliefZ(std::int32_t r, std::int32_t c) const
{
    // Cast to float so heights compare as the files hold them, as build compares them with the
    // ring level.
    return static_cast<float>(region_->grid().z[region_->picture().raster.at(c, r)]);
}

template <typename Sink>
void WatertightSolid::boundary(std::int32_t r0, std::int32_t c0, std::int32_t r1, std::int32_t c1,
                               bool aPresent, bool aRing, bool bPresent, bool bRing,
                               Sink& sink) const
{
    // The edge (r0, c0) -> (r1, c1) between cell a on its right (seen from
    // above) and cell b on its left.
    bool aTop = false;  // which side's top the wall rises to
    bool outwardA = false;
    // Exactly one side present: an outer wall from the bottom up to the present side's top, facing
    // the missing side.
    if (aPresent != bPresent) {
        aTop = aPresent;
        outwardA = !aPresent;
    } else if (aPresent && aRing != bRing) {
        // A step between the relief and the ring faces the lower of the two:
        // the relief in a sunk box, the ring around an embossed one.
        const bool reliefLower = !region_->settings().embossed;
        const bool aIsRelief = !aRing;
        outwardA = aIsRelief == reliefLower;
        aTop = true;  // unused for steps
    } else {
        // Both missing, or both present and of one kind: no wall here.
        return;
    }
    const bool step = aPresent == bPresent;
    const float ringZ = static_cast<float>(region_->ringLevel());
    const float bottomZ = static_cast<float>(region_->bottomLevel());
    const bool topIsRing = aTop ? aRing : bRing;

    // Collects at this corner whichever of the bottom, ring-level and relief vertices exist, sorts
    // them by height and keeps those between this wall's foot and top. For a step with relief at 1
    // and ring at 2, the bottom vertex is dropped.
    auto chainAt = [&](std::int32_t r, std::int32_t c) {
        float lo;
        float hi;
        if (step) {
            const float z = reliefZ(r, c);
            lo = std::min(z, ringZ);
            hi = std::max(z, ringZ);
        } else {
            lo = bottomZ;
            hi = topIsRing ? ringZ : reliefZ(r, c);
        }
        Chain chain;
        std::array<ChainVertex, 3> levels{};
        std::size_t n = 0;
        if (bottomVertices_.test(extendedIndex(r, c)))
            levels[n++] = {{r, c, Level::Bottom}, bottomZ};
        bool reliefTaken = false;
        if (touchesRing(r, c)) {
            if (ringVertices_.test(extendedIndex(r, c))) {
                levels[n++] = {{r, c, Level::Ring}, ringZ};
            } else {
                // A corner touching the ring without a ring vertex is one where build found a
                // relief vertex at ring height, so that relief vertex stands in at the ring's
                // level and is not added again below.
                levels[n++] = {{r, c, Level::Relief}, ringZ};
                reliefTaken = true;
            }
        }
        if (!reliefTaken && reliefVertex(r, c))
            levels[n++] = {{r, c, Level::Relief}, reliefZ(r, c)};
        for (std::size_t i = 1; i < n; ++i)  // at most three
            for (std::size_t j = i; j > 0 && levels[j].key < levels[j - 1].key; --j)
                std::swap(levels[j], levels[j - 1]);
        for (std::size_t i = 0; i < n; ++i)
            if (levels[i].key >= lo && levels[i].key <= hi)
                chain.push(levels[i]);
        return chain;
    };
    const Chain from = chainAt(r0, c0);
    const Chain to = chainAt(r1, c1);
    // Chain a goes on the left as seen from the side the normals face, so swapping the chains
    // turns the wall towards the other cell.
    if (outwardA)
        zipper(from, to, sink);
    else
        zipper(to, from, sink);
    // When either end lacks a relief vertex, the top's edge over this unit edge is part of a
    // longer straight edge, leaving a gap between it and the chains. A wall topped by the ring
    // needs no join, since its top is the ring's own vertices. reliefHigh holds for outer walls
    // and embossed steps, where the relief lies above what the wall joins it to.
    if ((step || !topIsRing) && !(reliefVertex(r0, c0) && reliefVertex(r1, c1)))
        joinLongEdge(r0, c0, r1, c1, from, to, outwardA, !step || region_->settings().embossed, sink);
}

template <typename ChainOf, typename Sink>
void WatertightSolid::joinLongEdge(std::int32_t r0, std::int32_t c0, std::int32_t r1, std::int32_t c1,
                                   const ChainOf& from, const ChainOf& to, bool fromLeft,
                                   bool reliefHigh, Sink& sink) const
{
    // The top's edge runs straight from relief vertex K to M over this unit
    // edge; the zipper above closed the wall up to the vertices each end has
    // (U, the last under the relief). What is left between the U of the
    // positions in between and the line K-M is a fan from K, or from M when
    // K lies on the U's level (a relief corner at the ring's height), one
    // triangle per unit edge.
    const bool alongRow = r0 == r1;
    // line is the fixed row or column; i0 and i1 are the ends of this unit edge along it.
    const std::int32_t line = alongRow ? r0 : c0;
    const std::int32_t i0 = alongRow ? c0 : r0;
    const std::int32_t i1 = alongRow ? c1 : r1;
    const std::int32_t lo = std::min(i0, i1);
    const std::int32_t hi = std::max(i0, i1);
    // K is the nearest kept relief vertex at or before lo, and M the nearest at or after hi;
    // together they bound the top's straight edge.
    const std::int32_t k = keptAlong(alongRow, line, lo, true);
    const std::int32_t m = keptAlong(alongRow, line, hi, false);
    auto reliefAt = [&](std::int32_t i) {
        const std::int32_t r = alongRow ? line : i;
        const std::int32_t c = alongRow ? i : line;
        return ChainVertex{{r, c, Level::Relief}, static_cast<double>(reliefZ(r, c))};
    };
    const ChainOf& chainLo = i0 == lo ? from : to;
    const ChainOf& chainHi = i0 == lo ? to : from;
    // The chain vertex next to the relief: its highest when the relief lies above the wall, its
    // lowest otherwise.
    auto under = [reliefHigh](const ChainOf& chain) {
        return reliefHigh ? chain[chain.size - 1] : chain[0];
    };
    const bool loKept = lo == k;
    const bool hiKept = hi == m;
    // The level is read from an end that is not itself kept, lo when possible.
    const double level = under(loKept ? chainHi : chainLo).key;
    const ChainVertex K = reliefAt(k);
    const ChainVertex M = reliefAt(m);
    const bool fromK = K.key != level;
    // K and M both on that level would leave no vertex to fan from.
    if (!fromK && M.key == level)
        throw LogicError("a straight edge of the top lies on the level of the walls under it");

    // Positions along the wall as seen from outside: from the left corner of
    // this unit edge to the right one.
    const std::int32_t left = fromLeft ? i0 : i1;
    const std::int32_t right = fromLeft ? i1 : i0;
    auto emit = [&](std::int32_t ia, const ChainVertex& a, std::int32_t ib, const ChainVertex& b,
                    std::int32_t ic, const ChainVertex& c) {
        // Positions become distances from the wall's left end: with left 3 and right 2, position 3
        // maps to 0 and position 2 maps to 1, so seen from outside they grow to the right.
        const double ha = static_cast<double>((ia - left) * (right - left));
        const double hb = static_cast<double>((ib - left) * (right - left));
        const double hc = static_cast<double>((ic - left) * (right - left));
        // The cross product in the (position, height) plane; when it is not positive, b and c are
        // swapped so every join triangle winds the same way seen from outside.
        const double turn = (hb - ha) * (c.key - a.key) - (b.key - a.key) * (hc - ha);
        if (turn > 0.0)
            sink(a.corner, b.corner, c.corner);
        else
            sink(a.corner, c.corner, b.corner);
    };
    if (fromK) {
        // Fanning from K: the triangle joins K to lo's U and to hi's U, or to M when hi is kept;
        // when lo is K's own position, lo's chain already ends at K and nothing is added.
        if (!loKept)
            emit(k, K, lo, under(chainLo), hi, hiKept ? M : under(chainHi));
    } else if (!hiKept) {
        // The mirror case, fanning from M towards lo.
        emit(m, M, hi, under(chainHi), lo, loKept ? K : under(chainLo));
    }
}

std::int32_t WatertightSolid::keptAlong(bool alongRow, std::int32_t line, std::int32_t at,
                                        bool before) const
{
    // Rows search the row-major relief set, columns the column-major copy.
    const RankBits& bits = alongRow ? reliefVertices_ : columnVertices_;
    const std::uint64_t span = static_cast<std::uint64_t>(alongRow ? width_ : height_);
    // build leaves the column copy empty when the top says it keeps every edge pixel.
    if (bits.size() == 0)
        throw LogicError("the solid's top leaves out edge pixels it said it keeps");
    const std::uint64_t base = static_cast<std::uint64_t>(line) * span;
    const std::uint64_t p = base + static_cast<std::uint64_t>(at);
    std::uint64_t found = bits.size();
    if (before) {
        // rank(p + 1) counts set bits up to and including p, so select(rank - 1) is the last one
        // at or before p: with bits at 3 and 9 and p = 7, rank is 1 and select(0) gives 3.
        const std::uint64_t rank = bits.rank(p + 1);
        if (rank > 0)
            found = bits.select(rank - 1);
    } else {
        found = bits.next(p);
    }
    // A kept vertex found in a neighbouring row or column throws.
    if (found < base || found >= base + span)
        throw LogicError("an edge of the solid's top ends off its line");
    return static_cast<std::int32_t>(found - base);
}

template <typename Sink>
void WatertightSolid::band(std::int32_t b, Sink&& sink) const
{
    // Rows of real cells are scanned 64 cells at a time: most of a relief has
    // no edge, and only the edges make walls or corners of the bottom.
    const bool realRows = b >= 1 && b <= height_ - 2;
    // realRows: grid row b has real cells both above and below it; realRow: cell row b itself is
    // real.
    const bool realRow = b >= 0 && b <= height_ - 2;
    // Visits each set bit of bits(c) for positions from .. to, 64 at a time, masking off positions
    // past to in the last block.
    auto eachSetBit = [](std::int32_t from, std::int32_t to, auto&& bits, auto&& visit) {
        for (std::int32_t c = from; c <= to; c += 64) {
            const std::int32_t n = std::min(64, to - c + 1);
            std::uint64_t x = bits(c);
            if (n < 64)
                x &= (std::uint64_t{1} << n) - 1;
            for (; x != 0; x &= x - 1)
                visit(c + std::countr_zero(x));
        }
    };

    // Edges along grid row b: cell (b - 1, c) above, (b, c) below; going
    // towards +X the cell below is on the right.
    auto horizontal = [&](std::int32_t c) {
        boundary(b, c, b, c + 1, present(b, c), isRing(b, c), present(b - 1, c), isRing(b - 1, c), sink);
    };
    if (realRows) {
        horizontal(-1);
        // Only where the cells above and below differ can a horizontal edge carry a wall; the
        // frame columns -1 and width - 1 are done one by one.
        eachSetBit(0, width_ - 2, [&](std::int32_t c) { return cellBits(b, c) ^ cellBits(b - 1, c); },
                   horizontal);
        horizontal(width_ - 1);
    } else {
        for (std::int32_t c = -1; c < width_; ++c)
            horizontal(c);
    }
    // Corner row height is the last; no cell row lies below it.
    if (b >= height_)
        return;

    // Edges along grid column c between rows b and b + 1: going towards -Y
    // the cell on the left (c - 1) is on the right.
    auto vertical = [&](std::int32_t c) {
        boundary(b, c, b + 1, c, present(b, c - 1), isRing(b, c - 1), present(b, c), isRing(b, c), sink);
    };
    if (realRow) {
        vertical(-1);
        // Columns -1, 0, width - 1 and width border frame cells or lie off the real row.
        vertical(0);
        eachSetBit(1, width_ - 2, [&](std::int32_t c) { return cellBits(b, c - 1) ^ cellBits(b, c); },
                   vertical);
        vertical(width_ - 1);
        vertical(width_);
    } else {
        for (std::int32_t c = -1; c <= width_; ++c)
            vertical(c);
    }

    // Rectangles of the bottom (and of the ring's top) over runs of cells,
    // each split between its upper and lower row of corners.
    thread_local std::vector<ChainVertex> upper;
    // Per-thread buffers, cleared and reused by each run.
    thread_local std::vector<ChainVertex> lower;
    auto emitRun = [&](std::int32_t c0, std::int32_t c1, bool ring) {
        // cells c0 .. c1: corners from column c0 to column c1 + 1
        upper.clear();
        lower.clear();
        Chain up;
        up.large = &upper;
        Chain down;
        down.large = &lower;
        // The ring's top takes every corner on both rows: the ring vertex where one exists,
        // otherwise the relief vertex build left at ring height.
        if (ring) {
            for (std::int32_t k = c0; k <= c1 + 1; ++k) {
                const Level top = ringVertices_.test(extendedIndex(b, k)) ? Level::Ring : Level::Relief;
                const Level bottom = ringVertices_.test(extendedIndex(b + 1, k)) ? Level::Ring : Level::Relief;
                up.push({{b, k, top}, static_cast<double>(k)});
                down.push({{b + 1, k, bottom}, static_cast<double>(k)});
            }
            zipper(up, down, sink);  // faces up
            return;
        }
        // The bottom takes only bottom vertices between columns c0 and c1 + 1 on each row, so a
        // straight run becomes few triangles.
        for (std::int32_t row : {b, b + 1}) {
            Chain& chain = row == b ? up : down;
            const std::uint64_t base = extendedIndex(row, -1);
            const std::uint64_t last = extendedIndex(row, c1 + 1);
            for (std::uint64_t p = bottomVertices_.next(extendedIndex(row, c0)); p <= last;
                 p = bottomVertices_.next(p + 1)) {
                // Extended positions count from column -1, hence the - 1.
                const auto k = static_cast<std::int32_t>(p - base) - 1;
                chain.push({{row, k, Level::Bottom}, static_cast<double>(k)});
            }
        }
        // Chain order reversed from the ring's, so the bottom faces down.
        zipper(down, up, sink);  // faces down
    };
    // The first cell from c on (up to width - 1) that is (or is not) present;
    // width when there is none.
    auto findCell = [&](std::int32_t c, bool want) {
        while (c <= width_ - 1) {
            // Frame columns and rows without real cells go cell by cell through present.
            if (c < 0 || c == width_ - 1 || !realRow) {
                if (present(b, c) == want)
                    return c;
                ++c;
                continue;
            }
            // Cells left before the frame column width - 1, at most 64.
            const std::int32_t n = std::min(64, width_ - 1 - c);
            // Inverted when looking for the first missing cell.
            std::uint64_t x = want ? cellBits(b, c) : ~cellBits(b, c);
            if (n < 64)
                x &= (std::uint64_t{1} << n) - 1;
            if (x != 0)
                return c + std::countr_zero(x);
            c += n;
        }
        return width_;
    };
    // Each run of present cells in row b, frame cells included, gets a bottom; end is where the
    // run stops, or width at the row's end.
    for (std::int32_t c = findCell(-1, true); c <= width_ - 1;) {
        const std::int32_t end = findCell(c, false);
        emitRun(c, end - 1, false);
        c = end >= width_ ? width_ : findCell(end, true);
    }
    if (!region_->hasRing())
        return;
    // In a real row only the two frame cells are ring, each a run of one.
    if (realRow) {
        emitRun(-1, -1, true);
        emitRun(width_ - 1, width_ - 1, true);
        return;
    }
    // Rows -1 and height - 1 are frame rows: their runs of ring cells get ring tops.
    for (std::int32_t c = -1; c <= width_ - 1;) {
        if (!isRing(b, c)) {
            ++c;
            continue;
        }
        const std::int32_t c0 = c;
        while (c <= width_ - 1 && isRing(b, c))
            ++c;
        emitRun(c0, c - 1, true);
    }
}

void WatertightSolid::cornerTriangles(std::uint64_t first, std::size_t count,
                                      std::vector<CornerTriangle>& out) const
{
    // Triangles 0 .. topCount_ - 1 are the top's; walls, ring and bottom follow.
    out.clear();
    out.reserve(count);
    const std::uint64_t end = first + count;
    // The top's triangles, by pixel.
    if (first < topCount_) {
        const std::uint64_t topEnd = std::min(end, topCount_);
        std::vector<PixelTriangle> pixels(static_cast<std::size_t>(topEnd - first));
        top_->triangles(first, pixels.size(), pixels.data());
        const auto w = static_cast<std::uint64_t>(width_);
        auto corner = [w](std::uint64_t p) {
            // Turns a pixel number back into a relief corner.
            return Corner{static_cast<std::int32_t>(p / w), static_cast<std::int32_t>(p % w),
                          Level::Relief};
        };
        for (const PixelTriangle& t : pixels)
            out.push_back({corner(t.a), corner(t.b), corner(t.c)});
        first = topEnd;
    }
    if (first >= end)
        return;
    // Walls, ring and bottom, band by band.
    std::uint64_t rest = first - topCount_;
    const std::uint64_t restEnd = end - topCount_;
    // Finds the last band starting at or before rest, so earlier bands are not replayed. With
    // starts {0, 5, 5, 9}, rest = 6 stops at 9 (index 3), and b = 1 is the band starting at 5; the
    // empty band 0 is passed over. The - 2 undoes the step past that band and the b + 1 offset.
    auto it = std::upper_bound(bandStart_.begin(), bandStart_.end() - 1, rest);
    auto b = static_cast<std::int32_t>(it - bandStart_.begin()) - 2;
    while (rest < restEnd) {
        std::uint64_t k = bandStart_[static_cast<std::size_t>(b + 1)];
        band(b, [&](const Corner& x, const Corner& y, const Corner& z) {
            // The band is replayed from its start, and only triangles inside the range are kept.
            if (k >= rest && k < restEnd)
                out.push_back({x, y, z});
            ++k;
        });
        // k has reached the next band's start, or the range has ended.
        rest = std::min(restEnd, k);
        ++b;
    }
}

double WatertightSolid::xOf(std::int32_t c) const
{
    const ReliefDimensions& d = region_->settings().dimensions;
    // Frame column -1 lies at -borderWidth, frame column width at width + borderWidth.
    if (c < 0)
        return -d.borderWidth;
    if (c >= width_)
        return d.borderWidth + d.width;
    return region_->grid().x[static_cast<std::size_t>(c)];
}

double WatertightSolid::yOf(std::int32_t r) const
{
    const ReliefDimensions& d = region_->settings().dimensions;
    // y falls as r grows: row -1 lies at width / aspectRatio + borderWidth, row height at
    // -borderWidth.
    if (r < 0)
        return d.width / region_->picture().aspectRatio + d.borderWidth;
    if (r >= height_)
        return -d.borderWidth;
    return region_->grid().y[static_cast<std::size_t>(r)];
}

Point3D WatertightSolid::pointOf(const Corner& corner) const
{
    double z = 0.0;
    // The relief takes its height from the pixel's raster level; ring and bottom take the region's
    // fixed levels.
    switch (corner.level) {
    case Level::Relief:
        z = region_->grid().z[region_->picture().raster.at(corner.c, corner.r)];
        break;
    case Level::Ring:
        z = region_->ringLevel();
        break;
    case Level::Bottom:
        z = region_->bottomLevel();
        break;
    }
    return {xOf(corner.c), yOf(corner.r), z};
}

std::uint32_t WatertightSolid::indexOf(const Corner& corner) const
{
    std::uint64_t index = 0;
    switch (corner.level) {
    case Level::Relief:
        // rank counts the set bits before the corner's position, which is its number within its
        // kind; earlier kinds' counts are added. With 100 relief and 20 ring vertices, a bottom
        // corner of rank 3 is vertex 123.
        index = reliefVertices_.rank(static_cast<std::uint64_t>(corner.r) *
                                         static_cast<std::uint64_t>(width_) +
                                     static_cast<std::uint64_t>(corner.c));
        break;
    case Level::Ring:
        index = reliefVertices_.count() + ringVertices_.rank(extendedIndex(corner.r, corner.c));
        break;
    case Level::Bottom:
        index = reliefVertices_.count() + ringVertices_.count() +
                bottomVertices_.rank(extendedIndex(corner.r, corner.c));
        break;
    }
    // build throws when the count passes the 32-bit limit, so the cast keeps every value.
    return static_cast<std::uint32_t>(index);
}

WatertightSolid::Corner WatertightSolid::cornerOfVertex(std::uint64_t index) const
{
    const auto w = static_cast<std::uint64_t>(width_);
    const auto we = static_cast<std::uint64_t>(width_ + 2);
    if (index < reliefVertices_.count()) {
        const std::uint64_t p = reliefVertices_.select(index);
        return {static_cast<std::int32_t>(p / w), static_cast<std::int32_t>(p % w), Level::Relief};
    }
    // Subtracts earlier kinds' counts, selects within the kind and decodes the position, shifting
    // extended ones back by one.
    index -= reliefVertices_.count();
    const RankBits& bits = index < ringVertices_.count() ? ringVertices_ : bottomVertices_;
    const Level level = index < ringVertices_.count() ? Level::Ring : Level::Bottom;
    if (level == Level::Bottom)
        index -= ringVertices_.count();
    const std::uint64_t p = bits.select(index);
    return {static_cast<std::int32_t>(p / we) - 1, static_cast<std::int32_t>(p % we) - 1, level};
}

void WatertightSolid::points(std::uint64_t first, std::size_t count, Point3D* out) const
{
    // Consecutive vertices of one kind are consecutive set bits: select the
    // first, then step.
    std::size_t i = 0;
    while (i < count) {
        // One select per kind: cornerOfVertex finds the first vertex, next walks the set bits
        // until the range or the kind ends, and the outer loop selects again in the next kind.
        Corner corner = cornerOfVertex(first + i);
        out[i++] = pointOf(corner);
        const std::uint64_t kindEnd =
            corner.level == Level::Relief ? reliefVertices_.count()
            : corner.level == Level::Ring ? reliefVertices_.count() + ringVertices_.count()
                                          : vertexCount_;
        const auto w = static_cast<std::uint64_t>(width_);
        const auto we = static_cast<std::uint64_t>(width_ + 2);
        const RankBits& bits = corner.level == Level::Relief ? reliefVertices_
                               : corner.level == Level::Ring ? ringVertices_
                                                             : bottomVertices_;
        std::uint64_t p = corner.level == Level::Relief
                              ? static_cast<std::uint64_t>(corner.r) * w +
                                    static_cast<std::uint64_t>(corner.c)
                              : extendedIndex(corner.r, corner.c);
        const std::uint64_t rowWidth = corner.level == Level::Relief ? w : we;
        const std::int32_t shift = corner.level == Level::Relief ? 0 : 1;
        // kindEnd stops the walk where the next kind's numbering begins.
        while (i < count && first + i < kindEnd) {
            p = bits.next(p + 1);
            corner.r = static_cast<std::int32_t>(p / rowWidth) - shift;
            corner.c = static_cast<std::int32_t>(p % rowWidth) - shift;
            out[i++] = pointOf(corner);
        }
    }
}

void WatertightSolid::vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const
{
    // Points are made 4096 at a time in a stack buffer.
    constexpr std::size_t kChunk = 4096;
    Point3D buffer[kChunk];
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kChunk, count - done);
        points(first + done, n, buffer);
        // Adding 0.0 turns a negative zero into a positive one before narrowing to float.
        for (std::size_t i = 0; i < n; ++i)
            out[done + i] = {static_cast<float>(buffer[i].x + 0.0),
                             static_cast<float>(buffer[i].y + 0.0),
                             static_cast<float>(buffer[i].z + 0.0)};
        done += n;
    }
}

template <typename Convert>
void WatertightSolid::eachCornerTriangle(std::uint64_t first, std::size_t count, Convert convert) const
{
    // Converts in blocks of 65536 triangles; the index passed on counts from first.
    constexpr std::size_t kChunk = 1 << 16;
    std::vector<CornerTriangle> corners;
    for (std::size_t done = 0; done < count;) {
        const std::size_t n = std::min(kChunk, count - done);
        cornerTriangles(first + done, n, corners);
        for (std::size_t i = 0; i < n; ++i)
            convert(done + i, corners[i]);
        done += n;
    }
}

void WatertightSolid::triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const
{
    eachCornerTriangle(first, count, [&](std::size_t i, const CornerTriangle& t) {
        // Each corner becomes its vertex number.
        out[i] = {indexOf(t[0]), indexOf(t[1]), indexOf(t[2])};
    });
}

void WatertightSolid::trianglePoints(std::uint64_t first, std::size_t count,
                                     std::array<Point3D, 3>* out) const
{
    // The top's corners straight from their pixels: they are most of the
    // solid, and writers read nothing else of it.
    if (first < topCount_) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, topCount_ - first));
        thread_local std::vector<PixelTriangle> pixels;
        pixels.resize(n);
        top_->triangles(first, n, pixels.data());
        const auto w = static_cast<std::uint64_t>(width_);
        const ReliefGrid& grid = region_->grid();
        // Each raster sample indexes grid.z directly, skipping pointOf's per-corner lookup.
        region_->picture().raster.visit([&](const auto* gray) {
            auto point = [&](std::uint64_t p) {
                return Point3D{grid.x[static_cast<std::size_t>(p % w)],
                               grid.y[static_cast<std::size_t>(p / w)], grid.z[gray[p]]};
            };
            for (std::size_t i = 0; i < n; ++i)
                out[i] = {point(pixels[i].a), point(pixels[i].b), point(pixels[i].c)};
        });
        // What remains of the range starts after the top and is written after the top's points.
        first += n;
        count -= n;
        out += n;
    }
    eachCornerTriangle(first, count, [&](std::size_t i, const CornerTriangle& t) {
        out[i] = {pointOf(t[0]), pointOf(t[1]), pointOf(t[2])};
    });
}

std::vector<double> WatertightSolid::xValues() const
{
    std::vector<double> xs;
    // Frame columns -1 and width are included only with a ring.
    for (std::int32_t c = region_->hasRing() ? -1 : 0; c <= (region_->hasRing() ? width_ : width_ - 1); ++c)
        xs.push_back(xOf(c));
    return xs;
}

std::vector<double> WatertightSolid::yValues() const
{
    std::vector<double> ys;
    // From the highest row down, so y values come out increasing.
    for (std::int32_t r = region_->hasRing() ? height_ : height_ - 1; r >= (region_->hasRing() ? -1 : 0); --r)
        ys.push_back(yOf(r));
    return ys;
}

std::vector<double> WatertightSolid::reliefLevels() const
{
    const HeightRaster& raster = region_->picture().raster;
    // One flag per raster level, set for each level a relief vertex uses.
    std::vector<bool> used(static_cast<std::size_t>(raster.levelCount()));
    for (std::uint64_t p = reliefVertices_.next(0); p < reliefVertices_.size();
         p = reliefVertices_.next(p + 1))
        used[raster.at(static_cast<std::int32_t>(p % static_cast<std::uint64_t>(width_)),
                       static_cast<std::int32_t>(p / static_cast<std::uint64_t>(width_)))] = true;
    std::vector<double> levels;
    for (std::size_t s = 0; s < used.size(); ++s)
        if (used[s])
            levels.push_back(region_->grid().z[s]);
    // Sorted by height.
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace korvante
