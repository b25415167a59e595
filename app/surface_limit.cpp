/*
 * Checks whether a format with a surface limit can hold the surfaces the figures count, at the
 * settings' decimals. The check uses an upper bound for the largest coordinate, which feeds the
 * format's surfacesFit and maxSurfaces. It returns a translated message only when the surfaces do
 * not fit.
 */
#include "app/surface_limit.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace korvante {

std::optional<QString> surfaceLimitProblem(const OutputFormat& format, const Figures& f, const ReliefSettings& s)
{
    // A format without maxSurfaces sets no limit and never refuses.
    if (!format.maxSurfaces)
        return std::nullopt;
    // The largest coordinate the model can have, box included, plus what
    // rounding to the decimals may add: the lines a surface needs grow with it.
    const double extent = std::max({s.dimensions.width + s.dimensions.borderWidth, f.height3D + s.dimensions.borderWidth,
                                    s.dimensions.reliefDepth, s.dimensions.boxDepth});
    // With width 50, border 3 and 4 decimals the extent is 53, rounding adds 0.00005, and
    // nextafter lifts 53.00005 by one step, so the bound stays strictly above any coordinate after
    // rounding.
    const double bound = std::nextafter(extent + 0.5 * std::pow(10.0, -s.dimensions.decimals),
                                        std::numeric_limits<double>::infinity());
    // A bound that is not finite skips the check instead of refusing the save.
    if (!std::isfinite(bound) || surfacesFit(format, f.surfaces, s.dimensions.decimals, bound))
        return std::nullopt;
    // The placeholders are filled in order: %1 is the surface count, %2 the decimals, %3 the
    // format's limit at that bound and %4 the format's name.
    return QCoreApplication::translate("korvante::MainWindow",
                                       "%1 surfaces are more than one %4 file can hold with %2 decimals "
                                       "(about %3). Turn on optimisation, use a smaller picture or fewer "
                                       "decimals, or save as STL.")
        .arg(QString::number(f.surfaces), QString::number(s.dimensions.decimals),
             QString::number(format.maxSurfaces(s.dimensions.decimals, bound)),
             QString::fromLatin1(format.name));
}

}  // namespace korvante
