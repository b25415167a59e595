#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>

#include "relief/simplify/facet_spans.h"

using namespace korvante::simplify;

namespace {

std::int64_t orient(LatticePoint a, LatticePoint b, LatticePoint c)
{
    return std::int64_t{b.x - a.x} * (c.y - a.y) - std::int64_t{b.y - a.y} * (c.x - a.x);
}

// Compares every row's span with the lattice points whose three edge tests
// hold (on an edge counts as inside), within the box.
void expectSpansMatch(LatticePoint a, LatticePoint b, LatticePoint c, std::int32_t x0,
                      std::int32_t x1, std::int32_t y0, std::int32_t y1)
{
    Facet f;
    f.v[0] = a;
    f.v[1] = b;
    f.v[2] = c;
    outline(f, x0, x1, y0, y1);
    Spans spans(f);
    for (std::int32_t y = f.yMin; y <= f.yMax; ++y) {
        std::int64_t lo, hi;
        spans.next(lo, hi);
        for (std::int32_t x = f.xMin - 2; x <= f.xMax + 2; ++x) {
            const LatticePoint p{x, y};
            const bool inside = x >= f.xMin && x <= f.xMax && orient(a, b, p) >= 0 &&
                                orient(b, c, p) >= 0 && orient(c, a, p) >= 0;
            ASSERT_EQ(inside, lo <= x && x <= hi)
                << "pixel " << x << "," << y << " of (" << a.x << "," << a.y << ") (" << b.x << ","
                << b.y << ") (" << c.x << "," << c.y << ")";
        }
    }
}

}  // namespace

// Level edges on either side, slivers one pixel wide, edges through many
// lattice points and a box that cuts the triangle.
TEST(FacetSpans, CoverExactlyThePixelsOfTheClosedTriangle)
{
    struct Case {
        LatticePoint a, b, c;
        std::int32_t x0, x1, y0, y1;
    };
    const Case cases[] = {
        {{0, 0}, {10, 0}, {0, 10}, -100, 100, -100, 100},   // level edge above
        {{0, 10}, {10, 0}, {10, 10}, -100, 100, -100, 100}, // level edge below
        {{0, 0}, {1, 40}, {0, 40}, -100, 100, -100, 100},   // sliver
        {{3, 1}, {50, 2}, {4, 3}, -100, 100, -100, 100},    // flat sliver
        {{0, 0}, {30, 7}, {2, 25}, 5, 20, 3, 15},           // cut by the box
        {{-7, -3}, {5, -11}, {9, 6}, -100, 100, -100, 100}, // negative coordinates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a.x) + "," + std::to_string(c.a.y));
        // Counter-clockwise in (x, y) as the mesher keeps its triangles.
        const bool ccw = orient(c.a, c.b, c.c) >= 0;
        expectSpansMatch(c.a, ccw ? c.b : c.c, ccw ? c.c : c.b, c.x0, c.x1, c.y0, c.y1);
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(0, 60);
    for (int k = 0; k < 2000; ++k) {
        LatticePoint a{coordinate(random), coordinate(random)};
        LatticePoint b{coordinate(random), coordinate(random)};
        LatticePoint c{coordinate(random), coordinate(random)};
        if (orient(a, b, c) < 0)
            std::swap(b, c);
        expectSpansMatch(a, b, c, 1, 59, 1, 59);
    }
}
