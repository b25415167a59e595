#pragma once
// The least-squares poles of a height field on the pixel grid for given
// knots. On a grid the fit separates: each row's heights are fitted with the
// u basis (one band matrix for every row, factorised once), and the rows'
// coefficients are fitted along v, accumulated as the rows come, so no
// matrix of the pixels' size ever exists. Cost linear in the pixels.
#include "relief/fit/bspline_surface.h"
#include "relief/fit/fit_rows.h"

namespace korvante::fit {

enum class PoleFit { Done, Singular, Cancelled };

// surface's degrees and knots are set; its poles are filled. Singular when a
// normal matrix has no positive definite factor (knots closer than the sites
// carry). Uses threads, reports each row to progress.
PoleFit fitPoles(const PixelHeights& heights, BSplineSurface& surface, int threads,
                 FitProgress& progress);

}  // namespace korvante::fit
