#include "relief/fit/knot_refinement.h"

#include <algorithm>
#include <cmath>

#include "relief/fit/bspline_basis.h"

namespace korvante::fit {

namespace {

// Schoenberg and Whitney's condition: each basis function gets a pixel centre
// of its own inside its support (the clamped ends count), taken in order;
// else the normal equations are singular. The earliest free site is always
// the right choice, the supports' ends both being in order.
bool sitesCarry(const std::vector<double>& knots, int degree, std::int32_t sites)
{
    const std::int32_t poles = poleCount(knots, degree);
    if (poles > sites)
        return false;
    const double front = knots.front();
    const double back = knots.back();
    double next = front;
    for (std::int32_t i = 0; i < poles; ++i) {
        const double lo = knots[static_cast<std::size_t>(i)];
        const double hi = knots[static_cast<std::size_t>(i + degree + 1)];
        const double above = lo == front ? std::ceil(lo) : std::floor(lo) + 1.0;
        const double site = std::max(next, above);
        if (site > hi || (site == hi && hi != back))
            return false;
        next = site + 1.0;
    }
    return true;
}

std::vector<double> refinedKnots(const std::vector<double>& knots, int degree,
                                 const std::vector<std::uint8_t>& split, bool sharpen)
{
    const std::int32_t poles = poleCount(knots, degree);
    std::vector<double> interior = interiorKnots(knots, degree);
    // Up to C1 at a knot: one knot more (C0) would leave a span of one pixel
    // between two such knots without a pixel centre of its own.
    const auto repeat = [&](double knot) {
        if (knot <= knots.front() || knot >= knots.back())
            return;
        if (std::count(interior.begin(), interior.end(), knot) < degree - 1)
            interior.push_back(knot);
    };
    for (std::int32_t k = degree; k < poles; ++k) {
        const double a = knots[static_cast<std::size_t>(k)];
        const double b = knots[static_cast<std::size_t>(k + 1)];
        if (a == b || !split[static_cast<std::size_t>(k)])
            continue;
        const double middle = std::floor((a + b) / 2.0);
        if (middle > a && middle < b) {
            interior.push_back(middle);
        } else if (sharpen) {
            // A span of one pixel that still misses, beside a step: its ends
            // repeated, the surface may bend sharply there.
            repeat(a);
            repeat(b);
        }
    }
    std::sort(interior.begin(), interior.end());
    return clampedKnots(degree, knots.front(), knots.back(), interior);
}

}  // namespace

std::optional<std::vector<double>> halvedSpans(const std::vector<double>& knots, int degree,
                                               const std::vector<std::uint8_t>& split,
                                               std::int32_t sites)
{
    for (const bool sharpen : {true, false}) {
        std::vector<double> refined = refinedKnots(knots, degree, split, sharpen);
        if (refined.size() > knots.size() && sitesCarry(refined, degree, sites))
            return refined;
    }
    return std::nullopt;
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
