#pragma once
// The least-squares poles of a height field on the pixel grid for given
// knots. On a grid the fit separates: each row's heights are fitted with the
// u basis (one band matrix for every row, factorised once), and the rows'
// coefficients are fitted along v, accumulated as the rows come, so no
// matrix of the pixels' size ever exists. Cost linear in the pixels.
#include "relief/fit/bspline_surface.h"
#include "relief/fit/fit_rows.h"

#include "relief/fit/banded_cholesky.h"
#include "relief/fit/bspline_basis.h"

namespace korvante::fit {

// The least-squares fit of one row (or column) of heights at the sites
// 0 .. sites - 1 with the basis of these knots, its normal matrix factorised
// once for all rows.
class RowFit {
public:
    RowFit(const std::vector<double>& knots, int degree, std::int32_t sites);
    // False when the normal matrix has no positive definite factor.
    bool solvable() const { return solvable_; }
    const SiteBasis& basis() const { return basis_; }
    std::int32_t poles() const { return normal_.size(); }
    // The coefficients (poles() values) of heights z (one per site) into a.
    void coefficients(const double* z, double* a) const;
    // The fitted value at site s of coefficients a.
    double valueAt(const double* a, std::int32_t s) const;

private:
    SiteBasis basis_;
    BandedCholesky normal_;
    bool solvable_;
};

enum class PoleFit { Done, Singular, Cancelled };

// surface's degrees and knots are set; its poles are filled. Singular when a
// normal matrix has no positive definite factor (knots closer than the sites
// carry). Uses threads, reports each row to progress.
PoleFit fitPoles(const PixelHeights& heights, BSplineSurface& surface, int threads,
                 FitProgress& progress);

}  // namespace korvante::fit
