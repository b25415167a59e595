#pragma once
// A B-spline surface fitted to the relief's heights so that every pixel
// centre lies within a tolerance of it, with as few poles as the knot
// refinement finds: the start of a relief written as one smooth surface for
// CAD systems.
#include <cstdint>

#include "relief/fit/bspline_surface.h"
#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante {
class PassObserver;
}

namespace korvante::fit {

struct FitLimits {
    // Largest vertical distance of a pixel centre from the surface, in the
    // model's unit (met to within 1e-10 of the relief depth: rounding).
    double tolerance = 0.0;
    int degree = 3;  // in u and in v; less along a side of fewer pixels
    // Poles in all (0: no limit). Reaching it ends the fit short of the
    // tolerance with the last surface within it.
    std::int64_t maxPoles = 0;
    int threads = 0;  // 0: every hardware thread
};

struct SurfaceFit {
    BSplineSurface surface;
    // The largest vertical distance of a pixel centre from the surface.
    double errorReached = 0.0;
    bool withinTolerance = false;
    int rounds = 0;  // fits made
    bool cancelled = false;  // the surface is then empty
};

// Fits the heights the relief gives the pixel centres (relief/mapping.h).
// Starts from one span each way (a plane or a ramp comes out exact with
// (degree + 1)^2 poles) and halves the spans whose pixels miss the tolerance
// until all are within it. Throws Error for a picture one pixel wide or high,
// and for one with left-out cells (ignored white, no-data), which the fit
// does not handle yet. observer sees progress on the calling thread and may
// cancel.
SurfaceFit fitSurface(const Picture& picture, const ReliefSettings& settings,
                      const FitLimits& limits, PassObserver* observer = nullptr);

SurfaceFit fitSurface(const Picture& picture, const ReliefSettings& settings, double tolerance,
                      PassObserver* observer = nullptr);

}  // namespace korvante::fit
