/*
 * Fits the relief's top as one B-spline surface and writes it, with the box's faces, as an IGES
 * file that replaces the target only once it is complete. exportFittedIges runs the fit inside the
 * atomic write, then opens an IgesDocument, feeds it the top's parameter text from
 * igesBSplineSurfaceText piece by piece, adds each box face and finishes the document. The poles'
 * X and Y are placed at the Greville abscissae, so the surface's affine X and Y carry over.
 */
#include "writers/iges/iges_fitted.h"

#include <filesystem>
#include <ostream>
#include <vector>

#include "relief/box.h"
#include "relief/errors.h"
#include "relief/fit/fit_surface.h"
#include "relief/mapping.h"
#include "relief/settings_rules.h"
#include "writers/iges/iges_document.h"
#include "writers/iges/iges_format.h"
#include "writers/safe_file.h"

namespace korvante {
namespace {

// The poles' parameters at which a clamped B-spline of this degree gives
// back the parameter itself.
std::vector<double> grevilleAbscissae(const std::vector<double>& knots, int degree, std::int32_t poles)
{
    // Each entry is the mean of the degree knots after knot i, so knots must hold at least poles +
    // degree values; degree 2, knots 0,0,0,1,1,1 and 3 poles give 0, 0.5 and 1.
    std::vector<double> at(static_cast<std::size_t>(poles));
    for (std::int32_t i = 0; i < poles; ++i) {
        double sum = 0.0;
        for (int k = 1; k <= degree; ++k)
            sum += knots[static_cast<std::size_t>(i + k)];
        // Degree 0 has no knots to average and takes knot i itself.
        at[static_cast<std::size_t>(i)] = degree > 0 ? sum / degree : knots[static_cast<std::size_t>(i)];
    }
    return at;
}

}  // namespace

void igesBSplineSurfaceText(const fit::BSplineSurface& s, int decimals,
                            const std::function<void(std::string_view)>& sink)
{
    const auto integer = [](std::string& out, std::int64_t v) { out += std::to_string(v) + ','; };
    std::string text = "128,";
    integer(text, s.polesU - 1);
    integer(text, s.polesV - 1);
    integer(text, s.degreeU);
    integer(text, s.degreeV);
    // Open in both directions, polynomial (all weights 1), not periodic.
    text += "0,0,1,0,0,";
    for (const double k : s.knotsU)
        appendIgesReal(text, k, decimals);
    for (const double k : s.knotsV)
        appendIgesReal(text, k, decimals);
    // The header and both knot vectors go out as the first piece; weights and then poles follow
    // one V row at a time, U running fastest within each row.
    sink(text);
    text.clear();
    for (std::int32_t j = 0; j < s.polesV; ++j) {
        for (std::int32_t i = 0; i < s.polesU; ++i)
            text += "1.0D0,";
        sink(text);
        text.clear();
    }
    const std::vector<double> us = grevilleAbscissae(s.knotsU, s.degreeU, s.polesU);
    const std::vector<double> vs = grevilleAbscissae(s.knotsV, s.degreeV, s.polesV);
    for (std::int32_t j = 0; j < s.polesV; ++j) {
        for (std::int32_t i = 0; i < s.polesU; ++i) {
            appendIgesReal(text, s.xAtU0 + s.xPerU * us[static_cast<std::size_t>(i)], decimals);
            appendIgesReal(text, s.yAtV0 + s.yPerV * vs[static_cast<std::size_t>(j)], decimals);
            appendIgesReal(text, s.pole(i, j), decimals);
        }
        sink(text);
        text.clear();
    }
    for (const double bound : {s.knotsU.front(), s.knotsU.back(), s.knotsV.front(), s.knotsV.back()})
        appendIgesReal(text, bound, decimals);
    // The comma after the last bound becomes the entity's terminating ';'; the four bounds keep
    // text non-empty here.
    text.back() = ';';
    sink(text);
}

FittedIgesResult exportFittedIges(const Picture& picture, const ReliefSettings& chosen, double tolerance,
                                  const ExportRequest& request, PassObserver* observer)
{
    const ReliefSettings settings = normaliseSettings(chosen).settings;
    // An empty sourceName skips the check that the output would overwrite the input.
    if (!request.sourceName.empty())
        checkOutputIsNoInput(request.outputPath, {request.sourceName});
    FittedIgesResult result;
    const bool replaced = writeFileAtomically(request.outputPath, [&](std::ostream& out) {
        // The fit runs inside the writer, so a cancelled fit returns false before anything is
        // written and result keeps its zero values.
        const fit::SurfaceFit fit = fit::fitSurface(picture, settings, tolerance, observer);
        if (fit.cancelled)
            return false;
        // The spool waits beside the file, as the standard file's does.
        IgesOptions options;
        // Links are resolved first so the spool lands beside the real target; a bare file name has
        // an empty parent, hence '.'.
        options.spoolFolder = std::filesystem::path(resolveLinks(request.outputPath)).parent_path();
        if (options.spoolFolder.empty())
            options.spoolFolder = ".";
        IgesDocument doc(out, options);
        doc.igesBegin(request.sourceName, request.outputPath, igesUnitCode(settings.unit));
        const int decimals = settings.dimensions.decimals;
        doc.igesAddEntityPieces([&](const IgesDocument::TextSink& sink) {
            igesBSplineSurfaceText(fit.surface, decimals, sink);
        });
        for (const Quad3D& face : boxFaces(settings, picture))
            doc.igesAddSurface(face, decimals);
        doc.igesFinish();
        // The count comes from the document, so it includes the top and each box face.
        result.surfaces = doc.surfaceCount();
        result.polesU = fit.surface.polesU;
        result.polesV = fit.surface.polesV;
        result.errorReached = fit.errorReached;
        return static_cast<bool>(out);
    });
    result.cancelled = !replaced;
    return result;
}

}  // namespace korvante
