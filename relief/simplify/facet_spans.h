#pragma once
// The pixel rows a triangle of the mesher covers, found exactly with
// integers: a pixel on an edge belongs to the triangle, one just beside it
// does not.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "relief/simplify/tile_mesher.h"

namespace korvante::simplify {

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b)  // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The same for a = dx * dy and b = |dy| of two points of a picture of at
// most 2^32 pixels, as the spans need them: a quotient that is not whole lies
// at least 1 / H from the next whole number, while a double rounds a quotient
// below W by less than W * 2^-53, and W * H < 2^53. The floor of the rounded
// quotient is then exact, and far cheaper than a 64-bit division.
inline std::int64_t floorDivSmall(std::int64_t a, std::int64_t b)
{
    return static_cast<std::int64_t>(std::floor(static_cast<double>(a) / static_cast<double>(b)));
}

// The plane through a triangle and the rows of pixels it covers.
struct Facet {
    LatticePoint v[3];
    std::int64_t ga = 0, area2 = 0, gx = 0, gy = 0;
    std::int32_t yMin = 0, yMax = 0, xMin = 0, xMax = 0;
    std::int64_t ex[3] = {}, ey[3] = {};
};

// The edges and the box of the facet with corners v, kept to columns
// x0..x1 and rows y0..y1.
inline void outline(Facet& f, std::int32_t x0, std::int32_t x1, std::int32_t y0, std::int32_t y1)
{
    const LatticePoint a = f.v[0], b = f.v[1], c = f.v[2];
    f.yMin = std::max(std::min({a.y, b.y, c.y}), y0);
    f.yMax = std::min(std::max({a.y, b.y, c.y}), y1);
    f.xMin = std::max(std::min({a.x, b.x, c.x}), x0);
    f.xMax = std::min(std::max({a.x, b.x, c.x}), x1);
    for (int k = 0; k < 3; ++k) {
        f.ex[k] = f.v[(k + 1) % 3].x - f.v[k].x;
        f.ey[k] = f.v[(k + 1) % 3].y - f.v[k].y;
    }
}

// Columns lo..hi inside the closed triangle, row after row from yMin;
// lo > hi when none. Each edge's column at row y is p.x + ex * (y - p.y) / ey,
// rounded inwards; it is stepped from row to row as a whole quotient and a
// remainder, so it stays exact without a division per row. An edge going
// down (ey > 0) bounds the row on the right, one going up on the left, and
// a triangle has at most two of each: with unused slots standing still at
// the facet's box every row takes the same steps, without a branch that
// the data decides.
class Spans {
public:
    explicit Spans(const Facet& f) : xMin_(f.xMin), xMax_(f.xMax)
    {
        int left = 0, right = 0;
        for (int k = 0; k < 3; ++k) {
            const std::int64_t ey = f.ey[k];
            if (ey == 0) {
                // Beside a level edge the whole triangle lies on one side.
                empty_ = empty_ || f.ex[k] * (f.yMin - f.v[k].y) < 0 ||
                         f.ex[k] * (f.yMax - f.v[k].y) < 0;
                continue;
            }
            Edge& e = ey > 0 ? right_[right++] : left_[left++];
            const std::int64_t d = ey < 0 ? -ey : ey;
            const std::int64_t n = f.ex[k] * (f.yMin - f.v[k].y);
            e.divisor = d;
            e.quotient = floorDivSmall(n, d);
            e.remainder = n - e.quotient * d;
            e.stepQuotient = floorDivSmall(f.ex[k], d);
            e.stepRemainder = f.ex[k] - e.stepQuotient * d;
            e.base = f.v[k].x;
            e.sign = ey > 0 ? 1 : -1;
        }
        for (; left < 2; ++left)
            left_[left].base = f.xMin;
        for (; right < 2; ++right)
            right_[right].base = f.xMax;
    }

    // The span of the current row, then on to the next row.
    void next(std::int64_t& lo, std::int64_t& hi)
    {
        lo = std::max({xMin_, left_[0].column(), left_[1].column()});
        hi = std::min({xMax_, right_[0].column(), right_[1].column()});
        if (empty_)
            lo = hi + 1;
        for (Edge& e : left_)
            e.step();
        for (Edge& e : right_)
            e.step();
    }

private:
    struct Edge {
        std::int64_t base = 0, sign = 1;
        std::int64_t divisor = 1, quotient = 0, remainder = 0;
        std::int64_t stepQuotient = 0, stepRemainder = 0;

        std::int64_t column() const { return base + sign * quotient; }
        void step()
        {
            quotient += stepQuotient;
            remainder += stepRemainder;
            const std::int64_t carry = remainder >= divisor ? 1 : 0;
            quotient += carry;
            remainder -= carry * divisor;
        }
    };

    std::int64_t xMin_, xMax_;
    Edge left_[2];
    Edge right_[2];
    bool empty_ = false;
};

}  // namespace korvante::simplify
