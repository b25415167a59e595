#include "relief/fit/fit_error.h"

#include <algorithm>
#include <cmath>

#include "relief/fit/bspline_basis.h"

namespace korvante::fit {

FitErrors measureFit(const PixelHeights& heights, const BSplineSurface& surface, int threads,
                     FitProgress& progress)
{
    const std::int32_t w = heights.width();
    const std::int32_t h = heights.height();
    const int pu = surface.degreeU;
    const int pv = surface.degreeV;
    const std::int32_t nu = surface.polesU;
    const SiteBasis bu = siteBasis(surface.knotsU, pu, w);
    const SiteBasis bv = siteBasis(surface.knotsV, pv, h);
    const std::vector<std::int32_t> starts =
        rowRangeStarts(h, threads, [](std::int32_t) { return true; });
    std::vector<FitErrors> parts(starts.size());
    runRowRanges(starts, h, [&](std::int32_t first, std::int32_t last, int worker) {
        FitErrors& e = parts[static_cast<std::size_t>(worker)];
        e.perSpanU.assign(static_cast<std::size_t>(nu), 0.0);
        e.perSpanV.assign(static_cast<std::size_t>(surface.polesV), 0.0);
        std::vector<Sample> samples(static_cast<std::size_t>(w));
        std::vector<double> z(static_cast<std::size_t>(w));
        std::vector<double> curve(static_cast<std::size_t>(nu));
        for (std::int32_t r = first; r < last; ++r) {
            heights.row(r, samples.data(), z.data());
            // The row's curve in u: the pole rows blended by the v basis.
            const std::int32_t kv = bv.span[static_cast<std::size_t>(r)];
            const double* nv = bv.at(r);
            std::fill(curve.begin(), curve.end(), 0.0);
            for (int b = 0; b <= pv; ++b) {
                const double* poleRow = surface.poles.data() +
                                        static_cast<std::size_t>(kv - pv + b) * static_cast<std::size_t>(nu);
                for (std::int32_t i = 0; i < nu; ++i)
                    curve[static_cast<std::size_t>(i)] += nv[b] * poleRow[i];
            }
            double rowLargest = 0.0;
            for (std::int32_t c = 0; c < w; ++c) {
                const std::int32_t ku = bu.span[static_cast<std::size_t>(c)];
                const double* n = bu.at(c);
                const double* q = curve.data() + (ku - pu);
                double s = 0.0;
                for (int a = 0; a <= pu; ++a)
                    s += n[a] * q[a];
                const double err = std::abs(s - z[static_cast<std::size_t>(c)]);
                double& spanErr = e.perSpanU[static_cast<std::size_t>(ku)];
                spanErr = std::max(spanErr, err);
                rowLargest = std::max(rowLargest, err);
            }
            double& vErr = e.perSpanV[static_cast<std::size_t>(kv)];
            vErr = std::max(vErr, rowLargest);
            e.largest = std::max(e.largest, rowLargest);
            if (!progress.rowDone(worker == 0))
                return;
        }
    });
    FitErrors all = std::move(parts[0]);
    for (std::size_t t = 1; t < parts.size(); ++t) {
        all.largest = std::max(all.largest, parts[t].largest);
        for (std::size_t k = 0; k < all.perSpanU.size(); ++k)
            all.perSpanU[k] = std::max(all.perSpanU[k], parts[t].perSpanU[k]);
        for (std::size_t k = 0; k < all.perSpanV.size(); ++k)
            all.perSpanV[k] = std::max(all.perSpanV[k], parts[t].perSpanV[k]);
    }
    all.cancelled = progress.cancelled();
    return all;
}

}  // namespace korvante::fit
