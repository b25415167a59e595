#include "app/figure_texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "app/number_format.h"
#include "app/size_display.h"
#include "app/surface_limit.h"
#include "relief/model.h"

namespace korvante {
namespace {

QString computingText() { return QCoreApplication::translate("korvante::MainWindow", "computing…"); }

// The figures while the prepared picture they follow is made (an ellipsis,
// as narrow as a figure, so the captions beside keep their room) or when it
// cannot be ("-"); the sizes keep their units.
FigureTexts waitingTexts(bool computing)
{
    const QString text = computing ? QStringLiteral("…") : QStringLiteral("-");
    FigureTexts t{text, text, text, text, {}, {}};
    for (const OutputFormat& format : outputFormats()) {
        SizeText size;
        size.format = format.id;
        size.value = text;
        t.sizes.push_back(size);
    }
    return t;
}

}  // namespace

std::optional<FigureTexts> figureTexts(const ReliefDocument& document, const std::optional<SolidCounts>& counted)
{
    if (!document.hasPicture())
        return std::nullopt;
    if (!document.figures())
        return waitingTexts(document.preparedState() == PreparedState::Computing);
    Figures f = *document.figures();
    const ReliefSettings& settings = document.settings();
    // Until the background count is in, the solid's rows say so instead of
    // showing the full grid's figures.
    const bool inBackground = countedInBackground(document);
    const bool counting = inBackground && !counted;
    if (inBackground && counted) {
        f.solidTriangles = std::max<std::int64_t>(counted->triangles, 0);
        f.solidVertices = counted->vertices;
    }
    const QString computing = computingText();

    FigureTexts t;
    t.surfaces = QString::number(f.surfaces);
    const bool mesh = modelKindOf(settings) == ModelKind::Mesh;
    t.triangles = counting ? computing
                  : mesh   ? (f.solidTriangles > 0 ? QString::number(f.solidTriangles) : QStringLiteral("-"))
                           : QString::number(2 * f.surfaces);
    t.reliefHeight = formatN(f.height3D);
    // A picture without cells has no smallest cell to show.
    const bool hasCells = f.resolutionXY.has_value() && document.prepared()->raster.height() > 1;
    t.resolutionXY = hasCells ? Format6_4f(*f.resolutionXY) : QStringLiteral("-");
    if (f.scaleDenominator)
        t.scale = scaleText(*f.scaleDenominator);
    for (const OutputFormat& format : outputFormats()) {
        SizeText size;
        size.format = format.id;
        if (counting && writesMesh(format, settings)) {
            size.value = computing;
        } else if (settings.shape == ModelShape::Lithophane && !formatHolds(format, settings)) {
            // IGES holds no mesh, and a lithophane is nothing else.
            size.value = QStringLiteral("-");
        } else {
            const SizeDisplay d = sizeForDisplay(estimatedKb(format, f, settings));
            size.value = Format6_1n(d.value);
            size.unit = d.megabytes ? QStringLiteral("MB") : QStringLiteral("kB");
            size.unitHint = d.megabytes ? QCoreApplication::translate("korvante::MainWindow", "MegaByte")
                                        : QCoreApplication::translate("korvante::MainWindow", "kiloByte");
            size.limitProblem = surfaceLimitProblem(format, f, settings);
            size.warns = d.huge || size.limitProblem.has_value();
        }
        t.sizes.push_back(size);
    }
    return t;
}

QString resolutionZText(const ReliefDocument& document)
{
    const std::optional<Figures>& f = document.figures();
    if (!f)
        return document.preparedState() == PreparedState::Computing ? QStringLiteral("…") : QStringLiteral("0");
    return document.prepared()->grayLevelCount < 2 ? QStringLiteral("0") : Format6_4f(f->resolutionZ);
}

QString scaleText(double denominator)
{
    const bool enlarged = denominator < 1.0;
    const double n = enlarged ? 1.0 / denominator : denominator;
    // Beyond what a whole number holds the figure is shown as it is.
    const QString figure = n < 1e15 ? QLocale().toString(static_cast<qlonglong>(std::llround(n)))
                                    : QLocale().toString(n, 'g', 6);
    return enlarged ? figure + QStringLiteral(":1") : QStringLiteral("1:") + figure;
}

}  // namespace korvante
