#include "relief/prepare/deterrace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
            std::uint8_t* m = mask + at;
            float* toLower = lo + at;
            float* toHigher = hi + at;
            // Cells on the picture's edge, one by one.
            auto edge = [&](std::int32_t x) {
                const float v = here[x];
                const bool left = x > 0, right = x + 1 < w;
                std::uint8_t bits = 0;
                bool below = false, above = false;
                auto side = [&](float n, std::uint8_t bit) {
                    bits |= n == v ? bit : 0;
                    below |= n < v;
                    above |= n > v;
                };
                if (left)
                    side(here[x - 1], kW);
                if (right)
                    side(here[x + 1], kE);
                if (up) {
                    side(up[x], kN);
                    bits |= left && up[x - 1] == v ? kNW : 0;
                    bits |= right && up[x + 1] == v ? kNE : 0;
                }
                if (down) {
                    side(down[x], kS);
                    bits |= left && down[x - 1] == v ? kSW : 0;
                    bits |= right && down[x + 1] == v ? kSE : 0;
                }
                m[x] = bits;
                toLower[x] = below ? 0.5f : kFar;
                toHigher[x] = above ? 0.5f : kFar;
            };
            if (!up || !down || w < 3) {
                for (std::int32_t x = 0; x < w; ++x)
                    edge(x);
                continue;
            }
            edge(0);
            // The others four at a time where there are vectors; a cell
            // without height (NaN) equals and lies beside nothing, so it
            // comes out without neighbours or seeds as it should.
            std::int32_t x = 1;
#if defined(__SSE2__)
            const __m128 half = _mm_set1_ps(0.5f), far = _mm_set1_ps(kFar);
            auto bit = [](__m128 yes, int value) {
                return _mm_and_si128(_mm_castps_si128(yes), _mm_set1_epi32(value));
            };
            for (; x + 4 < w; x += 4) {
                const __m128 v = _mm_loadu_ps(here + x);
                const __m128 l = _mm_loadu_ps(here + x - 1), r = _mm_loadu_ps(here + x + 1);
                const __m128 u = _mm_loadu_ps(up + x), d = _mm_loadu_ps(down + x);
                __m128i bits = _mm_or_si128(bit(_mm_cmpeq_ps(l, v), kW), bit(_mm_cmpeq_ps(r, v), kE));
                bits = _mm_or_si128(bits, bit(_mm_cmpeq_ps(u, v), kN));
                bits = _mm_or_si128(bits, bit(_mm_cmpeq_ps(d, v), kS));
                bits = _mm_or_si128(bits, bit(_mm_cmpeq_ps(_mm_loadu_ps(up + x - 1), v), kNW));
                bits = _mm_or_si128(bits, bit(_mm_cmpeq_ps(_mm_loadu_ps(up + x + 1), v), kNE));
                bits = _mm_or_si128(bits, bit(_mm_cmpeq_ps(_mm_loadu_ps(down + x - 1), v), kSW));
                bits = _mm_or_si128(bits, bit(_mm_cmpeq_ps(_mm_loadu_ps(down + x + 1), v), kSE));
                bits = _mm_packs_epi32(bits, bits);  // each below 256: no saturation
                bits = _mm_packus_epi16(bits, bits);
                const int four = _mm_cvtsi128_si32(bits);
                std::memcpy(m + x, &four, 4);
                const __m128 below = _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(l, v), _mm_cmplt_ps(r, v)),
                                               _mm_or_ps(_mm_cmplt_ps(u, v), _mm_cmplt_ps(d, v)));
                const __m128 above = _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(l, v), _mm_cmpgt_ps(r, v)),
                                               _mm_or_ps(_mm_cmpgt_ps(u, v), _mm_cmpgt_ps(d, v)));
                _mm_storeu_ps(toLower + x, _mm_or_ps(_mm_and_ps(below, half), _mm_andnot_ps(below, far)));
                _mm_storeu_ps(toHigher + x, _mm_or_ps(_mm_and_ps(above, half), _mm_andnot_ps(above, far)));
            }
#endif
            for (; x + 1 < w; ++x) {
                const float v = here[x];
                const float l = here[x - 1], r = here[x + 1], u = up[x], d = down[x];
                m[x] = static_cast<std::uint8_t>(
                    (l == v ? kW : 0) | (r == v ? kE : 0) | (u == v ? kN : 0) | (d == v ? kS : 0) |
                    (up[x - 1] == v ? kNW : 0) | (up[x + 1] == v ? kNE : 0) |
                    (down[x - 1] == v ? kSW : 0) | (down[x + 1] == v ? kSE : 0));
                const bool below = (l < v) | (r < v) | (u < v) | (d < v);
                const bool above = (l > v) | (r > v) | (u > v) | (d > v);
                toLower[x] = below ? 0.5f : kFar;
                toHigher[x] = above ? 0.5f : kFar;
            }
            edge(w - 1);
        }
    });
}

// One row of a chamfer sweep: each cell of row takes the smallest of its
// distance and those through its same-height neighbours in across (the row
// the sweep came from, which it has finished) and, from that side, in the row
// itself, side (the neighbour before in the sweep's direction: -1 forward,
// +1 backward). The bits name the neighbours: before and after it in across
// and its own row. First the row read across, for all cells at once (on
// vectors: a missing neighbour adds kFar), then along the row, where each
// cell waits for the last. Whether any distance fell.
bool sweepRow(float* row, const float* across, const std::uint8_t* mask, std::int32_t w, int side,
              std::uint8_t diagonalBefore, std::uint8_t straight, std::uint8_t diagonalAfter,
              std::uint8_t along, std::vector<float>& before)
{
    before.assign(row, row + w);
    if (across) {
        auto cell = [&](std::int32_t x) {
            const std::uint8_t m = mask[x];
            float here = row[x];
            if ((m & diagonalBefore) && x + side >= 0 && x + side < w)
                here = std::min(here, across[x + side] + kDiagonal);
            if (m & straight)
                here = std::min(here, across[x] + 1.0f);
            if ((m & diagonalAfter) && x - side >= 0 && x - side < w)
                here = std::min(here, across[x - side] + kDiagonal);
            row[x] = here;
        };
        cell(0);
        for (std::int32_t x = 1; x + 1 < w; ++x) {
            const std::uint8_t m = mask[x];
            const float a = across[x + side] + ((m & diagonalBefore) ? kDiagonal : kFar);
            const float b = across[x] + ((m & straight) ? 1.0f : kFar);
            const float c = across[x - side] + ((m & diagonalAfter) ? kDiagonal : kFar);
            row[x] = std::min(std::min(std::min(row[x], a), b), c);
        }
        if (w > 1)
            cell(w - 1);
    }
    if (side < 0) {
        for (std::int32_t x = 1; x < w; ++x)
            if (mask[x] & along)
                row[x] = std::min(row[x], row[x - 1] + 1.0f);
    } else {
        for (std::int32_t x = w - 2; x >= 0; --x)
            if (mask[x] & along)
                row[x] = std::min(row[x], row[x + 1] + 1.0f);
    }
    // Distances only fall, and a fallen one has other bits.
    return std::memcmp(row, before.data(), static_cast<std::size_t>(w) * sizeof(float)) != 0;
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
    std::vector<float> before;
    int sweeps = 0;
    auto sweep = [&](std::int32_t y, std::int32_t read, std::vector<int>& sweptAt, int side,
                     std::uint8_t diagonalBefore, std::uint8_t straight, std::uint8_t diagonalAfter,
                     std::uint8_t along) {
        const auto at = static_cast<std::size_t>(y);
        const bool reads = read >= 0 && read < h;
        const int last = sweptAt[at];
        if (last != 0 && changedAt[at] < last && !(reads && changedAt[static_cast<std::size_t>(read)] >= last))
            return false;
        sweptAt[at] = sweeps;
        float* row = d + at * stride;
        const float* across = reads ? d + static_cast<std::size_t>(read) * stride : nullptr;
        if (!sweepRow(row, across, mask + at * stride, w, side, diagonalBefore, straight, diagonalAfter,
                      along, before))
            return false;
        changedAt[at] = sweeps;
        return true;
    };
    for (int pass = 0; pass < 64; ++pass) {
        bool changed = false;
        ++sweeps;
        for (std::int32_t y = 0; y < h; ++y)
            changed |= sweep(y, y - 1, forwardAt, -1, kNW, kN, kNE, kW);
        ++sweeps;
        for (std::int32_t y = h - 1; y >= 0; --y)
            changed |= sweep(y, y + 1, backwardAt, +1, kSE, kS, kSW, kE);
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
            const float* higher = hi.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (std::int32_t x = 0; x < w; ++x) {
                // A cell without a height has no distances and stays without.
                const float v = heights[x], toLower = out[x], toHigher = higher[x];
                float u = v;
                if (toLower < 0)  // only a higher border; toLower is minus the farthest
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
