#include "relief/prepare/deterrace.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "relief/prepare/rows.h"

namespace korvante {
namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();
constexpr float kDiagonal = 1.41421356f;

// Which of a cell's eight neighbours share its height, a bit each. Once the
// distances are known the diagonal bits are free, and two of them mark the
// walks over the plateaus.
enum : std::uint8_t {
    kW = 1, kNW = 2, kN = 4, kNE = 8, kE = 16, kSE = 32, kS = 64, kSW = 128,
    kBefore = kW | kNW | kN | kNE,  // the neighbours a forward sweep reads
    kAfter = kE | kSE | kS | kSW,
    kSides = kW | kN | kE | kS,     // those that join a plateau
    kWalked = kNW,
    kDone = kNE,
};

using Source = std::function<std::unique_ptr<RowSource>()>;

// The same-height neighbours of every cell, and the distances' seeds: half
// a pixel, from the border between the two, for a cell with a 4-neighbour
// below (lo) or above (hi); none for the others and no cell without height.
void neighbours(const Source& source, std::int32_t w, std::int32_t h, int threads,
                std::uint8_t* mask, float* lo, float* hi)
{
    forBands(h, threads, [&](int, std::int32_t first, std::int32_t end) {
        const std::unique_ptr<RowSource> from = source();
        RowWindow rows(*from, w, std::min(3, h), false,
                       [w](const float* in, float* out) { std::copy(in, in + w, out); });
        for (std::int32_t y = first; y < end; ++y) {
            rows.reach(std::max(0, y - 1), std::min(h - 1, y + 1));
            const float* up = y > 0 ? rows.row(y - 1) : nullptr;
            const float* here = rows.row(y);
            const float* down = y + 1 < h ? rows.row(y + 1) : nullptr;
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (std::int32_t x = 0; x < w; ++x) {
                const std::size_t i = at + static_cast<std::size_t>(x);
                const float v = here[x];
                mask[i] = 0;
                lo[i] = kFar;
                hi[i] = kFar;
                if (!holdsHeight(v))
                    continue;
                const bool left = x > 0, right = x + 1 < w;
                std::uint8_t m = 0;
                bool below = false, above = false;
                auto side = [&](float n, std::uint8_t bit) {
                    m |= n == v ? bit : 0;
                    below |= n < v;
                    above |= n > v;
                };
                if (left)
                    side(here[x - 1], kW);
                if (right)
                    side(here[x + 1], kE);
                if (up) {
                    side(up[x], kN);
                    m |= left && up[x - 1] == v ? kNW : 0;
                    m |= right && up[x + 1] == v ? kNE : 0;
                }
                if (down) {
                    side(down[x], kS);
                    m |= left && down[x - 1] == v ? kSW : 0;
                    m |= right && down[x + 1] == v ? kSE : 0;
                }
                mask[i] = m;
                lo[i] = below ? 0.5f : kFar;
                hi[i] = above ? 0.5f : kFar;
            }
        }
    });
}

// Distance within each plateau to the nearest seed: forward and backward
// chamfer sweeps over neighbours of the same height, repeated until nothing
// changes, so a plateau that winds is measured along its own cells. A row
// is swept only when it or the row its sweep reads has changed since the
// last sweep of the same direction through it, as another could change
// nothing; so the later sweeps pass over little more than the winding
// plateaus.
void spread(float* d, const std::uint8_t* mask, std::int32_t w, std::int32_t h)
{
    const auto stride = static_cast<std::size_t>(w);
    // By row: the last directed sweep (counted from 1) that changed it, and
    // that went through it forward and backward.
    std::vector<int> changedAt(static_cast<std::size_t>(h), 0), forwardAt(changedAt), backwardAt(changedAt);
    int sweeps = 0;
    auto stale = [&](std::int32_t y, std::int32_t read, const std::vector<int>& sweptAt) {
        const int last = sweptAt[static_cast<std::size_t>(y)];
        return last == 0 || changedAt[static_cast<std::size_t>(y)] >= last ||
               (read >= 0 && read < h && changedAt[static_cast<std::size_t>(read)] >= last);
    };
    for (int sweep = 0; sweep < 64; ++sweep) {
        bool changed = false;
        ++sweeps;
        for (std::int32_t y = 0; y < h; ++y) {
            if (!stale(y, y - 1, forwardAt))
                continue;
            forwardAt[static_cast<std::size_t>(y)] = sweeps;
            float* row = d + static_cast<std::size_t>(y) * stride;
            const float* up = y > 0 ? row - stride : row;  // read only where a bit says there is one
            const std::uint8_t* m = mask + static_cast<std::size_t>(y) * stride;
            bool rowChanged = false;
            for (std::int32_t x = 0; x < w; ++x) {
                const std::uint8_t bits = m[x] & kBefore;
                if (bits == 0)
                    continue;
                const float before = row[x];
                float here = before;
                if (bits & kW)
                    here = std::min(here, row[x - 1] + 1.0f);
                if (bits & kNW)
                    here = std::min(here, up[x - 1] + kDiagonal);
                if (bits & kN)
                    here = std::min(here, up[x] + 1.0f);
                if (bits & kNE)
                    here = std::min(here, up[x + 1] + kDiagonal);
                if (here < before) {
                    row[x] = here;
                    rowChanged = true;
                }
            }
            if (rowChanged) {
                changedAt[static_cast<std::size_t>(y)] = sweeps;
                changed = true;
            }
        }
        ++sweeps;
        for (std::int32_t y = h - 1; y >= 0; --y) {
            if (!stale(y, y + 1, backwardAt))
                continue;
            backwardAt[static_cast<std::size_t>(y)] = sweeps;
            float* row = d + static_cast<std::size_t>(y) * stride;
            const float* down = y + 1 < h ? row + stride : row;
            const std::uint8_t* m = mask + static_cast<std::size_t>(y) * stride;
            bool rowChanged = false;
            for (std::int32_t x = w - 1; x >= 0; --x) {
                const std::uint8_t bits = m[x] & kAfter;
                if (bits == 0)
                    continue;
                const float before = row[x];
                float here = before;
                if (bits & kE)
                    here = std::min(here, row[x + 1] + 1.0f);
                if (bits & kSE)
                    here = std::min(here, down[x + 1] + kDiagonal);
                if (bits & kS)
                    here = std::min(here, down[x] + 1.0f);
                if (bits & kSW)
                    here = std::min(here, down[x - 1] + kDiagonal);
                if (here < before) {
                    row[x] = here;
                    rowChanged = true;
                }
            }
            if (rowChanged) {
                changedAt[static_cast<std::size_t>(y)] = sweeps;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
}

// A plateau with a border on one side only rises or sinks by how far each
// cell lies from it against the farthest any cell of the plateau lies. That
// farthest goes, negated, where the cell keeps the distance to the border
// it lacks: each such plateau is walked once to find it and once to write
// it.
void farthest(std::uint8_t* mask, float* lo, float* hi, std::int32_t w, std::int32_t h)
{
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const auto stride = static_cast<std::size_t>(w);
    for (std::size_t i = 0; i < n; ++i)
        mask[i] &= kSides;
    std::deque<std::size_t> queue;
    // Visits the plateau of start breadth first (the queue holds no more
    // than its front), each cell once: those without flag, which it gets.
    auto walk = [&](std::size_t start, std::uint8_t flag, std::uint8_t clear, auto&& visit) {
        mask[start] = static_cast<std::uint8_t>((mask[start] & ~clear) | flag);
        queue.push_back(start);
        while (!queue.empty()) {
            const std::size_t i = queue.front();
            queue.pop_front();
            visit(i);
            const std::uint8_t m = mask[i];
            auto reach = [&](std::uint8_t side, std::size_t j) {
                if ((m & side) && !(mask[j] & flag)) {
                    mask[j] = static_cast<std::uint8_t>((mask[j] & ~clear) | flag);
                    queue.push_back(j);
                }
            };
            reach(kW, i - 1);
            reach(kE, i + 1);
            reach(kN, i - stride);
            reach(kS, i + stride);
        }
    };
    for (std::size_t s = 0; s < n; ++s) {
        if ((lo[s] < kFar) == (hi[s] < kFar) || (mask[s] & kDone))
            continue;
        if ((mask[s] & kSides) == 0) {
            // A plateau of one cell: its own distance is the farthest.
            if (lo[s] < kFar)
                hi[s] = -lo[s];
            else
                lo[s] = -hi[s];
            continue;
        }
        float fromLower = 0.0f, fromHigher = 0.0f;
        walk(s, kWalked, 0, [&](std::size_t i) {
            if (lo[i] < kFar)
                fromLower = std::max(fromLower, lo[i]);
            if (hi[i] < kFar)
                fromHigher = std::max(fromHigher, hi[i]);
        });
        walk(s, kDone, kWalked, [&](std::size_t i) {
            const bool lower = lo[i] < kFar, higher = hi[i] < kFar;
            if (lower && !higher)
                hi[i] = -fromLower;
            else if (higher && !lower)
                lo[i] = -fromHigher;
        });
    }
}

HeightField deterraced(const Source& source, std::int32_t w, std::int32_t h, int threads)
{
    const std::size_t n = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // lo becomes the result, cell by cell, once the distances are used.
    HeightField lo;
    lo.width = w;
    lo.height = h;
    lo.values.resize(n);
    std::vector<float> hi(n);
    std::vector<std::uint8_t> mask(n);
    neighbours(source, w, h, threads, mask.data(), lo.values.data(), hi.data());
    forParts(2, threads, [&](int part) { spread(part == 0 ? lo.values.data() : hi.data(), mask.data(), w, h); });
    farthest(mask.data(), lo.values.data(), hi.data(), w, h);
    mask = {};
    forBands(h, threads, [&](int, std::int32_t first, std::int32_t end) {
        const std::unique_ptr<RowSource> from = source();
        for (std::int32_t y = first; y < end; ++y) {
            const float* heights = from->row(y);
            float* out = lo.row(y);
            const float* up = hi.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (std::int32_t x = 0; x < w; ++x) {
                const float v = heights[x], toLower = out[x], toHigher = up[x];
                float u = v;
                if (!holdsHeight(v))
                    ;  // stays without
                else if (toLower < 0)  // only a higher border; toLower is minus the farthest
                    u = v + 0.5f - 0.5f * toHigher / -toLower;
                else if (toHigher < 0)  // only a lower border
                    u = v - 0.5f + 0.5f * toLower / -toHigher;
                else if (toLower < kFar && toHigher < kFar)
                    u = v - 0.5f + toLower / (toLower + toHigher);
                out[x] = u;
            }
        }
    });
    return lo;
}

}  // namespace

HeightField deterraced(const HeightField& in, int threads)
{
    return deterraced([&in] { return std::make_unique<FieldRows>(in); }, in.width, in.height, threads);
}

HeightField deterraced(const HeightRaster& in, bool ignoreWhite, int threads)
{
    return deterraced([&in, ignoreWhite] { return std::make_unique<RasterRows>(in, ignoreWhite); },
                      in.width(), in.height(), threads);
}

}  // namespace korvante
