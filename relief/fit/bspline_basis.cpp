/*
 * Builds clamped knot vectors, finds the span that holds a parameter, and computes the degree + 1
 * non-zero basis functions there. siteBasis runs findSpan and then basisFunctions at each integer
 * site and stores both, so later passes look them up instead of recomputing them.
 */
#include "relief/fit/bspline_basis.h"

#include <algorithm>
#include <cstddef>

namespace korvante::fit {

std::vector<double> clampedKnots(int degree, double first, double last,
                                 const std::vector<double>& interior)
{
    // This gives degree + 1 copies of first, then the interior knots, then degree + 1 copies of
    // last. For degree 3 over [0, 9] with no interior knots the result is 0 0 0 0 9 9 9 9, and
    // poleCount is 8 - 3 - 1 = 4.
    std::vector<double> knots(static_cast<std::size_t>(degree + 1), first);
    knots.insert(knots.end(), interior.begin(), interior.end());
    knots.insert(knots.end(), static_cast<std::size_t>(degree + 1), last);
    return knots;
}

std::vector<double> interiorKnots(const std::vector<double>& knots, int degree)
{
    const auto first = knots.begin() + degree + 1;
    const auto last = knots.end() - degree - 1;
    return first < last ? std::vector<double>(first, last) : std::vector<double>();
}

std::int32_t findSpan(const std::vector<double>& knots, int degree, double t)
{
    // The last span ends at knots[n]. A t at or past it goes to span n - 1, so the end parameter
    // still falls in a non-empty span; for 0 0 0 0 9 9 9 9, t = 9 gives span 3.
    const std::int32_t n = poleCount(knots, degree);
    if (t >= knots[static_cast<std::size_t>(n)])
        return n - 1;
    if (t <= knots[static_cast<std::size_t>(degree)])
        return degree;
    // The last knot <= t among knots[degree .. n]: upper_bound finds the first above.
    const auto it = std::upper_bound(knots.begin() + degree, knots.begin() + n + 1, t);
    return static_cast<std::int32_t>(it - knots.begin()) - 1;
}

void basisFunctions(const std::vector<double>& knots, int degree, std::int32_t k, double t,
                    double* out)
{
    // The triangular scheme of the non-zero functions, which needs no
    // division by a zero-length span (clamped ends repeat their knots).
    double left[32];
    double right[32];
    // Starts from the one degree-0 function and raises the degree once per j. After step j, out[0
    // .. j] hold the degree-j functions, each built from its two neighbours weighted by the
    // distances stored in left and right.
    out[0] = 1.0;
    for (int j = 1; j <= degree; ++j) {
        left[j] = t - knots[static_cast<std::size_t>(k + 1 - j)];
        right[j] = knots[static_cast<std::size_t>(k + j)] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = out[r] / (right[r + 1] + left[j - r]);
            out[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        out[j] = saved;
    }
}

SiteBasis siteBasis(const std::vector<double>& knots, int degree, std::int32_t sites)
{
    SiteBasis b;
    b.degree = degree;
    b.span.resize(static_cast<std::size_t>(sites));
    b.values.resize(static_cast<std::size_t>(sites) * static_cast<std::size_t>(degree + 1));
    for (std::int32_t s = 0; s < sites; ++s) {
        const double t = static_cast<double>(s);
        const std::int32_t k = findSpan(knots, degree, t);
        b.span[static_cast<std::size_t>(s)] = k;
        basisFunctions(knots, degree, k, t,
                       b.values.data() + static_cast<std::size_t>(s) * static_cast<std::size_t>(degree + 1));
    }
    return b;
}

}  // namespace korvante::fit
