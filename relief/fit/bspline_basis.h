#pragma once
// Clamped knot vectors and the non-zero B-spline basis functions at a
// parameter, shared by the fit and the surface's evaluation.
#include <cstdint>
#include <vector>

namespace korvante::fit {

// Knots of degree p over [first, last] with interior knots between them:
// the ends repeated p + 1 times, so the curve starts and ends at its end poles.
std::vector<double> clampedKnots(int degree, double first, double last,
                                 const std::vector<double>& interior);

// The interior knots (distinct, ascending) of a clamped knot vector.
std::vector<double> interiorKnots(const std::vector<double>& knots, int degree);

// The index k of the knot span [knots[k], knots[k + 1]) holding t, with the
// last span closed at its end: k lies in degree .. poles - 1.
std::int32_t findSpan(const std::vector<double>& knots, int degree, double t);

// The degree + 1 basis functions that are non-zero on span k, at t: out[a]
// belongs to pole k - degree + a.
void basisFunctions(const std::vector<double>& knots, int degree, std::int32_t k, double t,
                    double* out);

// The basis at every integer site 0 .. sites - 1 (a pixel's centre): its span
// and its degree + 1 values, O(sites) numbers.
struct SiteBasis {
    int degree = 0;
    std::vector<std::int32_t> span;
    std::vector<double> values;  // (degree + 1) per site

    const double* at(std::int32_t site) const
    {
        return values.data() + static_cast<std::size_t>(site) * static_cast<std::size_t>(degree + 1);
    }
};
SiteBasis siteBasis(const std::vector<double>& knots, int degree, std::int32_t sites);

// Poles of a clamped knot vector of degree p.
inline std::int32_t poleCount(const std::vector<double>& knots, int degree)
{
    return static_cast<std::int32_t>(knots.size()) - degree - 1;
}

}  // namespace korvante::fit
