#pragma once
// How far a fitted surface lies from every pixel centre's height, in all and
// per knot span, which tells the refinement where knots are missing.
#include <vector>

#include "relief/fit/bspline_surface.h"
#include "relief/fit/fit_rows.h"

namespace korvante::fit {

struct FitErrors {
    double largest = 0.0;
    // Largest error of the pixel centres in span k (indexed by k as
    // findSpan gives it, so the first degree entries stay 0).
    std::vector<double> perSpanU;
    std::vector<double> perSpanV;
    bool cancelled = false;
};

FitErrors measureFit(const PixelHeights& heights, const BSplineSurface& surface, int threads,
                     FitProgress& progress);

}  // namespace korvante::fit
