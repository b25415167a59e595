/*
 * Fits the least-squares poles of a height field separably. RowFit factorises the u normal matrix
 * once and turns each pixel row into u coefficients. fitPoles accumulates B_v^T A over the rows on
 * several threads, then one v solve turns that grid into the poles in place. Rows are split into
 * ranges that start at v span boundaries. Each worker writes its own pole rows directly and puts
 * the pv rows it shares with the previous range into its own buffer, which is merged after every
 * range has finished.
 */
#include "relief/fit/separable_fit.h"

#include <algorithm>


namespace korvante::fit {

namespace {

// The normal matrix B^T B of a basis at the sites.
BandedCholesky normalMatrix(const SiteBasis& basis, std::int32_t poles)
{
    // Each site adds the outer product of its degree + 1 nonzero basis values at poles span - p ..
    // span; only b <= a is added, so each symmetric pair is entered once.
    BandedCholesky m(poles, basis.degree);
    const int p = basis.degree;
    for (std::size_t s = 0; s < basis.span.size(); ++s) {
        const std::int32_t first = basis.span[s] - p;
        const double* n = basis.at(static_cast<std::int32_t>(s));
        for (int a = 0; a <= p; ++a)
            for (int b = 0; b <= a; ++b)
                m.add(first + a, first + b, n[a] * n[b]);
    }
    return m;
}

}  // namespace

RowFit::RowFit(const std::vector<double>& knots, int degree, std::int32_t sites)
    : basis_(siteBasis(knots, degree, sites)), normal_(normalMatrix(basis_, poleCount(knots, degree)))
{
    // coefficients and valueAt rely on this factor, so callers check solvable() before using them.
    solvable_ = normal_.factorise();
}

void RowFit::coefficients(const double* z, double* a) const
{
    const int p = basis_.degree;
    // a first gathers B^T z: site c adds n[k] * z[c] to pole span - p + k.
    std::fill(a, a + poles(), 0.0);
    const auto sites = static_cast<std::int32_t>(basis_.span.size());
    for (std::int32_t c = 0; c < sites; ++c) {
        const double* n = basis_.at(c);
        double* target = a + (basis_.span[static_cast<std::size_t>(c)] - p);
        for (int k = 0; k <= p; ++k)
            target[k] += n[k] * z[c];
    }
    // One right-hand side: a holds B^T z on entry and the least-squares coefficients after.
    normal_.solve(a, 1);
}

// Only the degree + 1 poles from span - p weigh at site s; for example, degree 3 at span 5 sums
// poles 2 .. 5.
double RowFit::valueAt(const double* a, std::int32_t s) const
{
    const int p = basis_.degree;
    const double* n = basis_.at(s);
    const double* q = a + (basis_.span[static_cast<std::size_t>(s)] - p);
    double v = 0.0;
    for (int k = 0; k <= p; ++k)
        v += n[k] * q[k];
    return v;
}

PoleFit fitPoles(const PixelHeights& heights, BSplineSurface& surface, int threads,
                 FitProgress& progress)
{
    const std::int32_t w = heights.width();
    const std::int32_t h = heights.height();
    const int pu = surface.degreeU;
    const int pv = surface.degreeV;
    const std::int32_t nu = poleCount(surface.knotsU, pu);
    const std::int32_t nv = poleCount(surface.knotsV, pv);
    const RowFit rows(surface.knotsU, pu, w);
    const SiteBasis bv = siteBasis(surface.knotsV, pv, h);
    BandedCholesky mv = normalMatrix(bv, nv);
    // Returning here leaves surface untouched, since its pole counts and grid are only set below.
    if (!rows.solvable() || !mv.factorise())
        return PoleFit::Singular;

    surface.polesU = nu;
    surface.polesV = nv;
    // Holds B_v^T A (A: the rows' u coefficients) until the v solve turns it
    // into the poles in place.
    // The last round's poles go first, so two grids are never held at once.
    surface.poles.clear();
    surface.poles.shrink_to_fit();
    // nv pole rows of nu values, pole row j starting at j * nu, zeroed for accumulation.
    surface.poles.assign(static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv), 0.0);
    double* grid = surface.poles.data();

    // Ranges start where a v span starts, so a range adds directly only to
    // pole rows no earlier range reaches; its first pv pole rows, which the
    // range before also reaches, go to a small buffer of its own.
    const std::vector<std::int32_t> starts = rowRangeStarts(h, threads, [&](std::int32_t r) {
        return bv.span[static_cast<std::size_t>(r)] != bv.span[static_cast<std::size_t>(r - 1)];
    });
    // One buffer per range, indexed by the worker number as the merge below indexes it by range;
    // range 0 needs none, as no range comes before it.
    std::vector<std::vector<double>> shared(starts.size());
    runRowRanges(starts, h, [&](std::int32_t first, std::int32_t last, int worker) {
        std::vector<Sample> samples(static_cast<std::size_t>(w));
        std::vector<double> z(static_cast<std::size_t>(w));
        std::vector<double> a(static_cast<std::size_t>(nu));
        // ownFrom is the span of the range's first row; rows from span - pv up to it are also
        // reached by the previous range. Example: pv 3 and span 10 give own rows from 10 and rows
        // 7 .. 9 in mine.
        const std::int32_t ownFrom = worker == 0 ? 0 : bv.span[static_cast<std::size_t>(first)];
        const std::int32_t sharedFrom = ownFrom - pv;
        std::vector<double>& mine = shared[static_cast<std::size_t>(worker)];
        if (worker > 0)
            mine.assign(static_cast<std::size_t>(pv) * static_cast<std::size_t>(nu), 0.0);
        for (std::int32_t r = first; r < last; ++r) {
            heights.row(r, samples.data(), z.data());
            // The row's u coefficients, scaled by each of its pv + 1 nonzero v basis values, go
            // into pole rows span - pv .. span.
            rows.coefficients(z.data(), a.data());
            const double* n = bv.at(r);
            for (int k = 0; k <= pv; ++k) {
                const std::int32_t j = bv.span[static_cast<std::size_t>(r)] - pv + k;
                double* target = j >= ownFrom
                                     ? grid + static_cast<std::size_t>(j) * static_cast<std::size_t>(nu)
                                     : mine.data() + static_cast<std::size_t>(j - sharedFrom) *
                                                         static_cast<std::size_t>(nu);
                for (std::int32_t i = 0; i < nu; ++i)
                    target[i] += n[k] * a[static_cast<std::size_t>(i)];
            }
            // A false return ends this worker's range early; cancelled() below reports it instead
            // of solving a partial grid.
            if (!progress.rowDone(worker == 0))
                return;
        }
    });
    if (progress.cancelled())
        return PoleFit::Cancelled;
    // Only after all ranges finish is each buffer t added into pole rows sharedFrom .. sharedFrom
    // + pv - 1, found again from that range's first row.
    for (std::size_t t = 1; t < starts.size(); ++t) {
        const std::int32_t sharedFrom = bv.span[static_cast<std::size_t>(starts[t])] - pv;
        for (int k = 0; k < pv; ++k)
            for (std::int32_t i = 0; i < nu; ++i)
                grid[static_cast<std::size_t>(sharedFrom + k) * static_cast<std::size_t>(nu) +
                     static_cast<std::size_t>(i)] +=
                    shared[t][static_cast<std::size_t>(k) * static_cast<std::size_t>(nu) +
                              static_cast<std::size_t>(i)];
    }
    // nu right-hand sides, one per pole column, stored row by row.
    mv.solve(grid, nu);
    return PoleFit::Done;
}

}  // namespace korvante::fit
