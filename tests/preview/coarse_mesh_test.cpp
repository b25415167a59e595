// The coarse copy of a large triangle mesh: about as many triangles as asked
// for, the same surface within a cube's size, each triangle facing as the
// triangles it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "preview/coarse_mesh.h"

namespace korvante {
namespace {

double height(double x, double y) { return 4 + 3 * std::sin(x * 0.05) * std::cos(y * 0.07); }

// n x n cells over [0, 100] x [0, 100] of the height above, two triangles
// each, counter-clockwise seen from above; 9 floats per triangle.
std::vector<float> surface(int n)
{
    std::vector<float> out;
    const double s = 100.0 / n;
    auto put = [&](int i, int j) {
        const double x = i * s, y = j * s;
        out.push_back(static_cast<float>(x));
        out.push_back(static_cast<float>(y));
        out.push_back(static_cast<float>(height(x, y)));
    };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            put(i, j), put(i + 1, j), put(i + 1, j + 1);
            put(i, j), put(i + 1, j + 1), put(i, j + 1);
        }
    return out;
}

struct Facts {
    double area = 0;
    double upward = 0;  // area of the triangles facing up
    double worstHeight = 0;  // largest distance of a corner from the surface
    Point3D lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
};

Facts factsOf(const std::vector<float>& t)
{
    Facts f;
    for (std::size_t i = 0; i + 9 <= t.size(); i += 9) {
        const float* p = &t[i];
        const double ux = p[3] - p[0], uy = p[4] - p[1], uz = p[5] - p[2];
        const double vx = p[6] - p[0], vy = p[7] - p[1], vz = p[8] - p[2];
        const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
        const double a = 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
        f.area += a;
        if (cz > 0)
            f.upward += a;
        for (int k = 0; k < 3; ++k) {
            const double x = p[3 * k], y = p[3 * k + 1], z = p[3 * k + 2];
            f.worstHeight = std::max(f.worstHeight, std::abs(z - height(x, y)));
            f.lo = {std::min(f.lo.x, x), std::min(f.lo.y, y), std::min(f.lo.z, z)};
            f.hi = {std::max(f.hi.x, x), std::max(f.hi.y, y), std::max(f.hi.z, z)};
        }
    }
    return f;
}

TEST(coarseTriangles, KeepsTheSurfaceWithAboutTheTrianglesAskedFor)
{
    const std::vector<float> fine = surface(300);  // 180 000 triangles
    const Facts full = factsOf(fine);
    for (std::size_t target : {500u, 4000u, 12000u}) {
        SCOPED_TRACE(target);
        const std::vector<float> coarse =
            coarseTriangles(fine, full.lo, full.hi, target);
        const std::size_t triangles = coarse.size() / 9;
        EXPECT_LE(triangles, 2 * target);
        EXPECT_GE(triangles, target / 4);
        const Facts got = factsOf(coarse);
        const double cube = std::sqrt(2.0 * full.area / static_cast<double>(target));
        // The rim moves in by up to half a cube on each side of the 100 wide
        // square, as its corners gather towards the inside.
        EXPECT_NEAR(got.area, full.area, (2 * cube / 100.0 + 0.02) * full.area);
        // Facing as the triangles they stand for, nearly all of them.
        EXPECT_GT(got.upward, 0.98 * got.area);
        // Within the box, and near the surface: a corner moves at most
        // about a cube across.
        EXPECT_LE(got.worstHeight, cube);
        EXPECT_GE(got.lo.x, full.lo.x - 1e-3);
        EXPECT_LE(got.hi.x, full.hi.x + 1e-3);
        EXPECT_LE(got.hi.z, full.hi.z + 1e-3);
        EXPECT_GT(got.hi.x - got.lo.x, 0.9 * (full.hi.x - full.lo.x));
    }
}

TEST(coarseTriangles, LeavesFewOrShapelessTrianglesAsTheyAre)
{
    const std::vector<float> few = surface(10);  // 200 triangles
    const Facts f = factsOf(few);
    EXPECT_EQ(coarseTriangles(few, f.lo, f.hi, 200), few);
    EXPECT_EQ(coarseTriangles(few, f.lo, f.hi, 0), few);

    // Every corner in one place: no box to cut into cubes.
    const std::vector<float> point(9 * 1000, 1.5f);
    EXPECT_EQ(coarseTriangles(point, {1.5, 1.5, 1.5}, {1.5, 1.5, 1.5}, 10), point);

    // A flat strip of no area along one line.
    std::vector<float> line;
    for (int i = 0; i < 3000; ++i)
        for (float x : {float(i), float(i + 1), float(i + 2)})
            line.insert(line.end(), {x, 0.0f, 0.0f});
    const std::vector<float> coarse = coarseTriangles(line, {0, 0, 0}, {3001, 0, 0}, 100);
    EXPECT_LE(coarse.size() / 9, 200u);
}

}  // namespace
}  // namespace korvante
