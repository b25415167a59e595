#pragma once
// How far a fitted surface lies from every pixel centre's height, and which
// knot spans need more knots in which direction.
#include <cstdint>
#include <vector>

#include "relief/fit/bspline_surface.h"
#include "relief/fit/fit_rows.h"

namespace korvante::fit {

struct FitErrors {
    double largest = 0.0;
    // Per knot span k (indexed as findSpan gives it, so the first degree
    // entries stay 0): whether a pixel centre in it misses the tolerance
    // through that direction.
    std::vector<std::uint8_t> splitU;
    std::vector<std::uint8_t> splitV;
    bool cancelled = false;
};

// A pixel beyond the tolerance is blamed on u where its row's own
// least-squares curve already misses its height by over half the tolerance,
// and on v where the surface misses that row curve by as much; at least one
// holds, since the two add up to more than the tolerance. So an edge running
// along v adds knots across it only, not along the whole picture.
FitErrors measureFit(const PixelHeights& heights, const BSplineSurface& surface, double tolerance,
                     int threads, FitProgress& progress);

}  // namespace korvante::fit
