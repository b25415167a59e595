/*
 * Builds the --info report as "name: value" lines. The prepared picture, when given, is the relief
 * whose figures are computed, while the picture read still supplies the lines about size, grays,
 * type and edges. For a mesh model the triangle and vertex counts from countMesh replace those of
 * computeFigures. Lines for an elevation grid, a lithophane or a fitted surface are added only
 * when the picture, the shape or a tolerance asks for them, each after the general lines.
 */
#include "cli/info.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "image/load_picture.h"
#include "relief/figures.h"
#include "relief/fit/fit_surface.h"
#include "relief/lithophane/lithophane_figures.h"
#include "relief/mapping.h"
#include "relief/errors.h"
#include "relief/model.h"
#include "relief/true_scale.h"
#include "writers/output_format.h"

namespace korvante::cli {

namespace {

std::string fixed(double value, int decimals)
{
    char buf[64];
    // snprintf runs under the C locale that main sets, so fixed(2.5, 4) gives "2.5000" with a
    // point, never a comma.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// Prints "true" or "false", which is what the edge_dark and edge_bright lines read as.
const char* yesNo(bool b) { return b ? "true" : "false"; }

// Six significant digits: a step of a 16-bit picture is far below the four
// decimals of a length.
std::string significant(double value, int digits = 6)
{
    char buf[64];
    // %g drops trailing zeros and may switch to exponent form, so significant(0.00390625) gives
    // "0.00390625" and significant(1234567.0) gives "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%.*g", digits, value);
    return buf;
}

// "stl_binary_kb" for the format stl-binary.
std::string sizeKey(const OutputFormat& format)
{
    std::string key = format.cliName;
    // Every hyphen is replaced, not only the first, so the key stays one word of underscores.
    std::replace(key.begin(), key.end(), '-', '_');
    return key + "_kb";
}

}  // namespace

std::string infoText(const Picture& picture, const ReliefSettings& settings,
                     const Picture* prepared, std::optional<double> fitTolerance)
{
    const Picture& relief = prepared ? *prepared : picture;
    // These figures come from the relief, so with a prepared picture they describe the prepared
    // grid, not the file read.
    Figures f = computeFigures(relief, settings);
    std::optional<double> errorReached;
    if (modelKindOf(settings) == ModelKind::Mesh) {
        try {
            // Counting the mesh is the only source of errorReached, so the triangles and
            // error_reached lines appear only for a mesh model.
            const std::optional<MeshCounts> counts = countMesh(relief, settings);
            f.solidTriangles = counts->triangles;
            f.solidVertices = counts->vertices;
            errorReached = counts->errorReached;
        } catch (const Error&) {
            // A simplified top has no figures without its mesh, so its refusal
            // is the answer; the full grid's rows show none and a save tells why.
            if (settings.simplify)
                throw;
        }
    }
    // The raster of the picture read, even when a prepared one exists: width, height and edges
    // describe the input file.
    const auto& r = picture.raster;
    std::string text;
    // Each call appends one line; the order of calls is the order of the report.
    auto line = [&text](const char* name, const std::string& value) {
        text += std::string(name) + ": " + value + "\n";
    };
    line("width", std::to_string(r.width()));
    line("height", std::to_string(r.height()));
    // The product is taken in 64 bits so that, for example, 50000 by 50000 pixels (2.5e9) does not
    // overflow a 32-bit int.
    line("pixels", std::to_string(static_cast<std::int64_t>(r.width()) * r.height()));
    line("min_gray", std::to_string(picture.minGray));
    line("max_gray", std::to_string(picture.maxGray));
    line("gray_levels", std::to_string(picture.grayLevelCount));
    line("type", pictureTypeText(picture.type));
    line("edge_dark", yesNo(edgeIsUniform(r, picture.minGray)));
    line("edge_bright", yesNo(edgeIsUniform(r, picture.maxGray)));
    if (prepared) {
        line("grid_width", std::to_string(prepared->raster.width()));
        line("grid_height", std::to_string(prepared->raster.height()));
    }
    line("surfaces", std::to_string(f.surfaces));
    if (settings.watertight)
        line("solid_triangles", std::to_string(f.solidTriangles));
    if (errorReached) {
        // A lithophane tells its triangles with its own figures below.
        if (settings.shape != ModelShape::Lithophane)
            line("triangles", std::to_string(f.solidTriangles));
        // Printed with the settings' own decimals, unlike the lengths below, which always take
        // four.
        line("error_reached", fixed(*errorReached, settings.dimensions.decimals));
    }
    line("height_3d", fixed(f.height3D, 4));
    line("resolution_xy", f.resolutionXY ? fixed(*f.resolutionXY, 4) : "-");
    line("resolution_z", fixed(f.resolutionZ, 4));
    // One size line per output format, in the table's order, each in kB with one decimal.
    for (const OutputFormat& format : outputFormats()) {
        const float kb = estimatedKb(format, f, settings);
        line(sizeKey(format).c_str(), fixed(kb, 1));
    }
    // Added after the lines of the 8-bit pictures, which read as before.
    line("levels", std::to_string(picture.levelCount()));
    line("height_step", significant(f.heightStep));
    if (const auto& grid = picture.grid) {
        // Gray values are widened to int before subtracting. Lowest 100, highest 612 and a span of
        // 256 levels give an elevation step of 2; a span of 0 prints 0 instead of dividing by it.
        const int levelSpan = int{picture.maxGray} - int{picture.minGray};
        line("elevation_min", significant(grid->lowest, 10));
        line("elevation_max", significant(grid->highest, 10));
        line("elevation_step",
             significant(levelSpan > 0 ? (grid->highest - grid->lowest) / levelSpan : 0.0));
        line("no_data_cells", std::to_string(grid->noDataCells));
        line("cell_size", grid->cellSize ? significant(*grid->cellSize, 10) : "-");
        line("scale", f.scaleDenominator ? scaleText(*f.scaleDenominator) : "-");
        line("relief_depth", fixed(settings.dimensions.reliefDepth, 4));
    }
    if (settings.shape == ModelShape::Lithophane) {
        // Lithophane figures are computed from the relief, so they follow any preparation.
        const LithophaneFigures l = lithophaneFigures(relief, settings);
        // Sizes are the extents of the low and high corners of the lithophane's box along each
        // axis.
        line("size_x", fixed(l.high.x - l.low.x, 4));
        line("size_y", fixed(l.high.y - l.low.y, 4));
        line("size_z", fixed(l.high.z - l.low.z, 4));
        line("triangles", std::to_string(l.triangles));
        line("thinnest", fixed(l.thinnest, 4));
        line("thickest", fixed(l.thickest, 4));
        line("band", fixed(l.band, 4));
        line("corner_radius", fixed(l.cornerRadius, 4));
        line("stand_depth", fixed(l.standDepth, 4));
        line("stand_height", fixed(l.standHeight, 4));
        line("hanger_hole", fixed(l.hangerHole, 4));
    }
    if (fitTolerance) {
        // The fit is run here in full for the report, on the same relief and settings as the other
        // figures.
        const fit::SurfaceFit fitted = fit::fitSurface(relief, settings, *fitTolerance);
        // Printed as, for example, "12x8": poles along U, then along V.
        line("fit_poles", std::to_string(fitted.surface.polesU) + "x" +
                              std::to_string(fitted.surface.polesV));
        line("fit_error", significant(fitted.errorReached));
        line("fit_tolerance", significant(*fitTolerance));
    }
    return text;
}

}  // namespace korvante::cli
