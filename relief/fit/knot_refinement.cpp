#include "relief/fit/knot_refinement.h"

#include <cmath>

#include "relief/fit/bspline_basis.h"

namespace korvante::fit {

std::optional<std::vector<double>> halvedSpans(const std::vector<double>& knots, int degree,
                                               const std::vector<double>& spanErrors,
                                               double tolerance, std::int32_t sites)
{
    const std::int32_t poles = poleCount(knots, degree);
    std::vector<double> interior;
    bool added = false;
    for (std::int32_t k = degree; k < poles; ++k) {
        const double a = knots[static_cast<std::size_t>(k)];
        const double b = knots[static_cast<std::size_t>(k + 1)];
        if (k > degree)
            interior.push_back(a);
        if (spanErrors[static_cast<std::size_t>(k)] <= tolerance)
            continue;
        const double middle = std::floor((a + b) / 2.0);
        if (middle > a && middle < b) {
            interior.push_back(middle);
            added = true;
        }
    }
    if (!added)
        return std::nullopt;
    std::vector<double> refined = clampedKnots(degree, knots.front(), knots.back(), interior);
    if (poleCount(refined, degree) > sites)
        return std::nullopt;
    return refined;
}

std::vector<double> interpolationKnots(int degree, std::int32_t sites)
{
    std::vector<double> interior;
    const std::int32_t n = sites - 1;
    for (std::int32_t j = 1; j <= n - degree; ++j) {
        double sum = 0.0;
        for (std::int32_t i = j; i < j + degree; ++i)
            sum += static_cast<double>(i);
        interior.push_back(sum / degree);
    }
    return clampedKnots(degree, 0.0, static_cast<double>(n), interior);
}

}  // namespace korvante::fit
