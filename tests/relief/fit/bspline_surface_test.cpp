// The surface's de Boor evaluation against the basis functions of the
// Cox-de Boor recursion, computed here independently.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "relief/fit/bspline_basis.h"
#include "relief/fit/bspline_surface.h"

using namespace korvante::fit;

namespace {

// N_{i,p}(t) by the recursion, 0/0 taken as 0; the last non-empty span is
// closed so the clamped end takes its end pole.
double coxDeBoor(const std::vector<double>& t, int i, int p, double x)
{
    // Degree 0 is the indicator of the half-open span [t_i, t_{i+1}), so at an interior knot only
    // the span to its right counts.
    if (p == 0) {
        const double a = t[static_cast<std::size_t>(i)];
        const double b = t[static_cast<std::size_t>(i + 1)];
        if (a <= x && x < b)
            return 1.0;
        // At x equal to the last knot every half-open span gives 0. The one non-empty span ending
        // at the last knot is therefore closed, so the functions still sum to 1 there and the
        // clamped end reaches its pole.
        return (x == t.back() && b == t.back() && a < b) ? 1.0 : 0.0;
    }
    double value = 0.0;
    // d1 or d2 is 0 where knots repeat. That term is skipped, which takes 0/0 as 0 as the
    // recursion requires.
    const double d1 = t[static_cast<std::size_t>(i + p)] - t[static_cast<std::size_t>(i)];
    if (d1 > 0.0)
        value += (x - t[static_cast<std::size_t>(i)]) / d1 * coxDeBoor(t, i, p - 1, x);
    const double d2 = t[static_cast<std::size_t>(i + p + 1)] - t[static_cast<std::size_t>(i + 1)];
    if (d2 > 0.0)
        value += (t[static_cast<std::size_t>(i + p + 1)] - x) / d2 * coxDeBoor(t, i + 1, p - 1, x);
    return value;
}

// interiorU/V are the inner knots; the parameter range runs from 0 to lastU or lastV, and
// clampedKnots adds the repeated ends.
struct SurfaceCase {
    const char* name;
    int degreeU;
    int degreeV;
    std::vector<double> interiorU;
    std::vector<double> interiorV;
    double lastU;
    double lastV;
};

TEST(FitSurfaceEvaluation, DeBoorAgreesWithTheBasisRecursion)
{
    const std::vector<SurfaceCase> cases = {
        {"bicubic, one span", 3, 3, {}, {}, 9.0, 5.0},
        {"bicubic, uneven spans", 3, 3, {1.0, 2.5, 7.0}, {0.5, 4.0}, 9.0, 5.0},
        {"linear by quadratic", 1, 2, {3.0, 4.0, 8.0}, {1.0, 2.0, 3.0}, 9.0, 5.0},
        {"quintic in u", 5, 3, {2.0, 3.0}, {2.0}, 9.0, 5.0},
    };
    // A fixed seed makes the random poles, and so any failure, repeat from run to run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> pole(-4.0, 4.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BSplineSurface s;
        s.degreeU = c.degreeU;
        s.degreeV = c.degreeV;
        s.knotsU = clampedKnots(c.degreeU, 0.0, c.lastU, c.interiorU);
        s.knotsV = clampedKnots(c.degreeV, 0.0, c.lastV, c.interiorV);
        // A clamped vector of n knots carries n - degree - 1 poles. For example, bicubic with no
        // interior knots: 8 knots give 4 poles.
        s.polesU = static_cast<int>(s.knotsU.size()) - c.degreeU - 1;
        s.polesV = static_cast<int>(s.knotsV.size()) - c.degreeV - 1;
        for (int k = 0; k < s.polesU * s.polesV; ++k)
            s.poles.push_back(pole(random));
        // Samples take in both ends and every interior knot, where the active span changes. They
        // also take 17 points shifted by 0.013 or 0.007 so most fall between knots. Since lastU /
        // 17 exceeds 0.013, the last shifted point stays inside the range.
        std::vector<double> us{0.0, c.lastU};
        std::vector<double> vs{0.0, c.lastV};
        us.insert(us.end(), c.interiorU.begin(), c.interiorU.end());
        vs.insert(vs.end(), c.interiorV.begin(), c.interiorV.end());
        for (int k = 0; k < 17; ++k) {
            us.push_back(c.lastU * k / 17.0 + 0.013);
            vs.push_back(c.lastV * k / 17.0 + 0.007);
        }
        for (double u : us)
            for (double v : vs) {
                double expected = 0.0;
                // The reference is the full tensor sum over all poles, with no span lookup, so an
                // error in de Boor's choice of span or in its pole indexing shows up here.
                for (int j = 0; j < s.polesV; ++j)
                    for (int i = 0; i < s.polesU; ++i)
                        expected += coxDeBoor(s.knotsU, i, s.degreeU, u) *
                                    coxDeBoor(s.knotsV, j, s.degreeV, v) * s.pole(i, j);
                EXPECT_NEAR(s.heightAtParameters(u, v), expected, 1e-11) << "u " << u << " v " << v;
            }
    }
}

TEST(FitSurfaceEvaluation, ClampedEndsPassThroughTheCornerPoles)
{
    BSplineSurface s;
    // Two interior knots give 10 knots and 6 poles in u. One gives 9 knots and 5 poles in v. That
    // is 30 poles, filled from k so the corners differ.
    s.knotsU = clampedKnots(3, 0.0, 6.0, {2.0, 3.0});
    s.knotsV = clampedKnots(3, 0.0, 4.0, {1.0});
    s.polesU = 6;
    s.polesV = 5;
    for (int k = 0; k < 30; ++k)
        s.poles.push_back(k * 0.5 - 3.0 + (k % 7));
    // Clamped ends make the surface pass through each corner pole, including at the closed upper
    // ends u = 6 and v = 4.
    EXPECT_NEAR(s.heightAtParameters(0.0, 0.0), s.pole(0, 0), 1e-12);
    EXPECT_NEAR(s.heightAtParameters(6.0, 0.0), s.pole(5, 0), 1e-12);
    EXPECT_NEAR(s.heightAtParameters(0.0, 4.0), s.pole(0, 4), 1e-12);
    EXPECT_NEAR(s.heightAtParameters(6.0, 4.0), s.pole(5, 4), 1e-12);
}

}  // namespace
