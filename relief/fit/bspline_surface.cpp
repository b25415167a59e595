/*
 * Evaluates B-spline curves and the surface by de Boor's algorithm. A curve value blends the
 * degree + 1 poles of t's span. A surface value first evaluates in u the pole rows of v's span,
 * then blends those row values in v.
 */
#include "relief/fit/bspline_surface.h"

#include "relief/fit/bspline_basis.h"

namespace korvante::fit {

namespace {

// local: the degree + 1 poles k - degree .. k that span k depends on.
double deBoorOnSpan(const std::vector<double>& knots, int degree, std::int32_t k,
                    const double* local, double t)
{
    double d[32];
    // Works on a copy, so the caller's poles stay untouched. After round r, d[r .. degree] hold
    // blends of degree r, and after the last round d[degree] is the value.
    for (int j = 0; j <= degree; ++j)
        d[j] = local[j];
    for (int r = 1; r <= degree; ++r) {
        for (int j = degree; j >= r; --j) {
            const double left = knots[static_cast<std::size_t>(j + k - degree)];
            const double right = knots[static_cast<std::size_t>(j + 1 + k - r)];
            const double alpha = (t - left) / (right - left);
            d[j] = (1.0 - alpha) * d[j - 1] + alpha * d[j];
        }
    }
    return d[degree];
}

}  // namespace

double deBoor(const std::vector<double>& knots, int degree, const double* poles, double t)
{
    const std::int32_t k = findSpan(knots, degree, t);
    return deBoorOnSpan(knots, degree, k, poles + (k - degree), t);
}

double BSplineSurface::heightAtParameters(double u, double v) const
{
    const std::int32_t kv = findSpan(knotsV, degreeV, v);
    double column[32];
    for (int b = 0; b <= degreeV; ++b) {
        const std::int32_t j = kv - degreeV + b;
        column[b] = deBoor(knotsU, degreeU,
                           poles.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(polesU), u);
    }
    return deBoorOnSpan(knotsV, degreeV, kv, column, v);
}

double BSplineSurface::heightAt(double x, double y) const
{
    // Maps the model position back to pixel parameters through the inverse of the affine frame.
    return heightAtParameters(uOfX(x), vOfY(y));
}

}  // namespace korvante::fit
