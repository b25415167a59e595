#pragma once
// `korvante-cli --info`: what the desktop window shows for a picture and the
// chosen settings, one "name: value" line each.
#include <optional>
#include <string>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante::cli {

// Numbers in C-locale form: whole numbers as digits, lengths and resolutions
// with four decimals, size estimates in kB with one decimal; a resolution that
// does not exist (a picture one pixel wide) is "-". After the lines every
// picture has always had come its levels and the Z of one level's step; an
// elevation grid adds its range of heights, no-data cells, cell size, scale
// and relief depth. With a prepared picture the lines about the picture
// describe the one read, the grid the prepared one gives follows
// (grid_width, grid_height), and the figures are those of the prepared
// relief. A lithophane ends with its size along X, Y and Z, its triangles
// and the thickness under its brightest and darkest pixel. With a fit
// tolerance the last lines are those of the B-spline surface fitted to the
// relief (fit_poles as NUxNV, fit_error the largest distance of a pixel
// centre from it, fit_tolerance), numbers in six significant digits.
std::string infoText(const Picture& picture, const ReliefSettings& settings,
                     const Picture* prepared = nullptr,
                     std::optional<double> fitTolerance = std::nullopt);

}  // namespace korvante::cli
