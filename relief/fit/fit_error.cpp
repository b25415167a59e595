/*
 * Measures a fitted surface against every pixel height, with worker threads splitting the rows.
 * Each worker rebuilds the surface's curve along each of its rows and compares it column by
 * column. Where a pixel misses, it fits that row alone to decide whether u or v is to blame. Each
 * worker writes only its own FitErrors, and the parts are merged after all threads have joined.
 */
#include "relief/fit/fit_error.h"

#include <algorithm>
#include <cmath>

#include "relief/fit/bspline_basis.h"
#include "relief/fit/separable_fit.h"

namespace korvante::fit {

FitErrors measureFit(const PixelHeights& heights, const BSplineSurface& surface, double tolerance,
                     int threads, FitProgress& progress)
{
    const std::int32_t w = heights.width();
    const std::int32_t h = heights.height();
    const int pu = surface.degreeU;
    const int pv = surface.degreeV;
    const std::int32_t nu = surface.polesU;
    const RowFit rows(surface.knotsU, pu, w);
    const SiteBasis& bu = rows.basis();
    const SiteBasis bv = siteBasis(surface.knotsV, pv, h);
    const double half = tolerance / 2.0;
    // Any row may start a range, so the ranges come out about equally long. parts has one entry
    // per range, indexed by worker.
    const std::vector<std::int32_t> starts =
        rowRangeStarts(h, threads, [](std::int32_t) { return true; });
    std::vector<FitErrors> parts(starts.size());
    runRowRanges(starts, h, [&](std::int32_t first, std::int32_t last, int worker) {
        FitErrors& e = parts[static_cast<std::size_t>(worker)];
        e.splitU.assign(static_cast<std::size_t>(nu), 0);
        e.splitV.assign(static_cast<std::size_t>(surface.polesV), 0);
        std::vector<Sample> samples(static_cast<std::size_t>(w));
        std::vector<double> z(static_cast<std::size_t>(w));
        std::vector<double> curve(static_cast<std::size_t>(nu));
        std::vector<double> own(static_cast<std::size_t>(nu));
        for (std::int32_t r = first; r < last; ++r) {
            heights.row(r, samples.data(), z.data());
            // The surface's curve along row r: the pole rows blended by the v basis.
            const std::int32_t kv = bv.span[static_cast<std::size_t>(r)];
            const double* nv = bv.at(r);
            // Blending the degreeV + 1 pole rows of row r's v span by the v basis gives the nu
            // poles of a u curve that matches the surface along this row.
            std::fill(curve.begin(), curve.end(), 0.0);
            for (int b = 0; b <= pv; ++b) {
                const double* poleRow = surface.poles.data() +
                                        static_cast<std::size_t>(kv - pv + b) * static_cast<std::size_t>(nu);
                for (std::int32_t i = 0; i < nu; ++i)
                    curve[static_cast<std::size_t>(i)] += nv[b] * poleRow[i];
            }
            bool ownFitted = false;
            for (std::int32_t c = 0; c < w; ++c) {
                const double s = rows.valueAt(curve.data(), c);
                const double err = std::abs(s - z[static_cast<std::size_t>(c)]);
                e.largest = std::max(e.largest, err);
                if (err <= tolerance)
                    continue;
                // The row's own least-squares fit is made at most once per row, and only after a
                // pixel misses, so rows that lie wholly within the tolerance skip it.
                if (!ownFitted) {
                    rows.coefficients(z.data(), own.data());
                    ownFitted = true;
                }
                const double rowCurve = rows.valueAt(own.data(), c);
                // Since err <= |rowCurve - z| + |s - rowCurve|, an err above the tolerance makes
                // at least one of these exceed half the tolerance, so every miss marks some span.
                if (std::abs(rowCurve - z[static_cast<std::size_t>(c)]) > half)
                    e.splitU[static_cast<std::size_t>(bu.span[static_cast<std::size_t>(c)])] = 1;
                if (std::abs(s - rowCurve) > half)
                    e.splitV[static_cast<std::size_t>(kv)] = 1;
            }
            if (!progress.rowDone(worker == 0))
                return;
        }
    });
    // parts[0] always exists because the range starts always include row 0. The splits are OR-ed,
    // so a span is marked if any worker marked it.
    FitErrors all = std::move(parts[0]);
    for (std::size_t t = 1; t < parts.size(); ++t) {
        all.largest = std::max(all.largest, parts[t].largest);
        for (std::size_t k = 0; k < all.splitU.size(); ++k)
            all.splitU[k] |= parts[t].splitU[k];
        for (std::size_t k = 0; k < all.splitV.size(); ++k)
            all.splitV[k] |= parts[t].splitV[k];
    }
    all.cancelled = progress.cancelled();
    return all;
}

}  // namespace korvante::fit
