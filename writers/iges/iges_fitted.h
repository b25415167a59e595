#pragma once
// The relief as one fitted surface for systems that take IGES only: the
// fitted top as a single B-spline surface entity (128) within a tolerance of
// every pixel centre, and the box's faces as the standard file has them.
#include <cstdint>
#include <functional>
#include <string_view>
#include <string>

#include "relief/fit/bspline_surface.h"
#include "relief/height_raster.h"
#include "relief/relief_settings.h"
#include "writers/export.h"

namespace korvante {

class PassObserver;

struct FittedIgesResult {
    std::int64_t surfaces = 0;  // entities 128: the fitted top and the box's faces
    std::int32_t polesU = 0;
    std::int32_t polesV = 0;
    double errorReached = 0.0;  // largest distance of a pixel centre from the top
    bool cancelled = false;     // then the target was left untouched
};

// The parameter text of the surface as entity 128, "128,...;", handed to
// sink a row of poles at a time: unit weights, and each pole where the
// surface's own X and Y put it, at the Greville abscissae of its knots
// (which keep X and Y affine in the parameters), its numbers with
// `decimals` decimals as the standard file writes them.
void igesBSplineSurfaceText(const fit::BSplineSurface& surface, int decimals,
                            const std::function<void(std::string_view)>& sink);

// Fits the relief's top within tolerance and writes it with the box into
// request.outputPath, replacing the file only when complete. Throws as
// exportRelief does, and Error for what the fit refuses.
FittedIgesResult exportFittedIges(const Picture& picture, const ReliefSettings& settings, double tolerance,
                                  const ExportRequest& request, PassObserver* observer = nullptr);

}  // namespace korvante
