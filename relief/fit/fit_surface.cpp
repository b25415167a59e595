#include "relief/fit/fit_surface.h"

#include <algorithm>
#include <cmath>

#include "relief/errors.h"
#include "relief/fit/bspline_basis.h"
#include "relief/fit/fit_error.h"
#include "relief/fit/knot_refinement.h"
#include "relief/fit/separable_fit.h"

namespace korvante::fit {

namespace {

bool anyLeftOut(const HeightRaster& raster, bool ignoreWhite)
{
    const LeftOut leftOut(raster, ignoreWhite);
    if (!leftOut.any())
        return false;
    return raster.visit([&](const auto* first) {
        const std::size_t n =
            static_cast<std::size_t>(raster.width()) * static_cast<std::size_t>(raster.height());
        for (std::size_t i = 0; i < n; ++i)
            if (leftOut(first[i]))
                return true;
        return false;
    });
}

// The surface's frame: X and Y of the relief's mapping, affine in the pixel
// indices.
BSplineSurface frame(const Picture& picture, const ReliefSettings& settings, int pu, int pv)
{
    const std::int32_t w = picture.raster.width();
    const std::int32_t h = picture.raster.height();
    const double width = settings.dimensions.width;
    BSplineSurface s;
    s.degreeU = pu;
    s.degreeV = pv;
    s.xAtU0 = 0.0;
    s.xPerU = width / static_cast<double>(w - 1);
    s.yAtV0 = width / picture.aspectRatio;
    s.yPerV = -s.yAtV0 / static_cast<double>(h - 1);
    return s;
}

// Rounds of halving along the longer side, plus the last resort and the fit
// that starts: what progress counts on before the error says more.
std::int64_t expectedRounds(std::int32_t w, std::int32_t h)
{
    const double side = static_cast<double>(std::max(w, h));
    return static_cast<std::int64_t>(std::ceil(std::log2(side))) + 2;
}

}  // namespace

SurfaceFit fitSurface(const Picture& picture, const ReliefSettings& settings,
                      const FitLimits& limits, PassObserver* observer)
{
    const HeightRaster& raster = picture.raster;
    const std::int32_t w = raster.width();
    const std::int32_t h = raster.height();
    if (w < 2 || h < 2)
        throw Error(Problem(ProblemId::FitPictureTooThin));
    if (anyLeftOut(raster, settings.ignoreWhite))
        throw Error(Problem(ProblemId::FitLeftOutCells));
    if (!(limits.tolerance >= 0.0) || limits.degree < 1 || limits.degree > 9)
        throw LogicError("a surface fit needs a tolerance of at least 0 and a degree of 1 to 9");

    const int pu = std::min(limits.degree, w - 1);
    const int pv = std::min(limits.degree, h - 1);
    const int threads = fitThreads(limits.threads);
    const PixelHeights heights(picture, settings);
    FitProgress progress(observer, static_cast<std::int64_t>(w) * h,
                         2 * static_cast<std::int64_t>(h) * expectedRounds(w, h));

    // A tolerance of 0 asks for exactness, which doubles give only to
    // within their rounding: a plane is exact with its 16 poles.
    const double tolerance = limits.tolerance + 1e-10 * settings.dimensions.reliefDepth;
    SurfaceFit result;
    BSplineSurface trial = frame(picture, settings, pu, pv);
    trial.knotsU = clampedKnots(pu, 0.0, static_cast<double>(w - 1), {});
    trial.knotsV = clampedKnots(pv, 0.0, static_cast<double>(h - 1), {});
    const std::vector<double> lastU = interpolationKnots(pu, w);
    const std::vector<double> lastV = interpolationKnots(pv, h);
    for (;;) {
        PoleFit fitted = fitPoles(heights, trial, threads, progress);
        if (fitted == PoleFit::Singular && (trial.knotsU != lastU || trial.knotsV != lastV)) {
            // Knots the sites cannot carry: interpolation can.
            trial.knotsU = lastU;
            trial.knotsV = lastV;
            fitted = fitPoles(heights, trial, threads, progress);
        }
        if (fitted == PoleFit::Singular)
            throw LogicError("the interpolating surface fit has no solution");
        if (fitted == PoleFit::Cancelled) {
            result = SurfaceFit{};
            result.cancelled = true;
            return result;
        }
        ++result.rounds;
        const FitErrors errors = measureFit(heights, trial, tolerance, threads, progress);
        if (errors.cancelled) {
            result = SurfaceFit{};
            result.cancelled = true;
            return result;
        }
        const bool within = errors.largest <= tolerance;
        result.errorReached = errors.largest;
        result.withinTolerance = within;
        if (within)
            break;
        auto nextU = halvedSpans(trial.knotsU, pu, errors.splitU, w);
        auto nextV = halvedSpans(trial.knotsV, pv, errors.splitV, h);
        const auto marked = [](const std::vector<std::uint8_t>& split) {
            return std::find(split.begin(), split.end(), 1) != split.end();
        };
        if (!nextU && marked(errors.splitU) && trial.knotsU != lastU)
            nextU = lastU;
        if (!nextV && marked(errors.splitV) && trial.knotsV != lastV)
            nextV = lastV;
        if (!nextU && !nextV)
            break;  // interpolation already: only rounding is left
        const std::int64_t poles =
            static_cast<std::int64_t>(poleCount(nextU ? *nextU : trial.knotsU, pu)) *
            poleCount(nextV ? *nextV : trial.knotsV, pv);
        // The surface that would pass the pole limit is never made; the
        // first one always is.
        if (limits.maxPoles > 0 && poles > limits.maxPoles)
            break;
        // Only the knots change: the next fit overwrites the poles, so one
        // pole grid is all the fit holds.
        if (nextU)
            trial.knotsU = std::move(*nextU);
        if (nextV)
            trial.knotsV = std::move(*nextV);
    }
    result.surface = std::move(trial);
    progress.finish();
    return result;
}

SurfaceFit fitSurface(const Picture& picture, const ReliefSettings& settings, double tolerance,
                      PassObserver* observer)
{
    FitLimits limits;
    limits.tolerance = tolerance;
    return fitSurface(picture, settings, limits, observer);
}

}  // namespace korvante::fit
