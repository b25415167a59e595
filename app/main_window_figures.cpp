// The derived figures of the main window: surface count, height, resolutions
// and size estimates, computed by the same code as the command-line --info.
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/main_window.h"
#include "app/number_format.h"
#include "app/size_display.h"
#include "app/solid_count.h"
#include "app/surface_limit.h"
#include "app/ui_hint.h"
#include "relief/figures.h"
#include "relief/model.h"
#include "writers/output_format.h"

namespace korvante {
namespace {

void setValueColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

}  // namespace

void MainWindow::showSettings()
{
    const ReliefSettings& s = document_->settings();
    // A field is only set when it differs, so one being typed in keeps its text.
    const auto show = [](QDoubleSpinBox* spin, double value) {
        if (spin->value() != value)
            spin->setValue(value);
    };
    show(widthSpin, s.dimensions.width);
    show(reliefDepthSpin, s.dimensions.reliefDepth);
    show(boxDepthSpin, s.dimensions.boxDepth);
    show(borderWidthSpin, s.dimensions.borderWidth);
    if (decimalsSpin->value() != s.dimensions.decimals)
        decimalsSpin->setValue(s.dimensions.decimals);
    closedBoxCheck->setChecked(s.closedBox);
    embossedCheck->setChecked(s.embossed);
    ignoreWhiteCheck->setChecked(s.ignoreWhite);
    mergeFlatRunsCheck->setChecked(s.mergeFlatRuns);
    watertightCheck->setChecked(s.watertight);
    simplifyCheck->setChecked(s.simplify);
    // Before the value: a smaller depth has already lowered the error.
    maxErrorSpin->setMaximum(s.dimensions.reliefDepth);
    show(maxErrorSpin, s.maxError);
    // Simplification is of the solid's top, and a bound replaces exact merging.
    simplifyCheck->setEnabled(s.watertight);
    maxErrorSpin->setEnabled(s.watertight && s.simplify);
    mergeFlatRunsCheck->setEnabled(!(s.watertight && s.simplify));
    setHint(mergeFlatRunsCheck,
            s.watertight ? tr("With a watertight solid: exact merging, the top as few triangles as "
                              "keep every pixel centre at its height")
                         : tr("is only useful when the same color space as time-consuming"));
    darkHighButton->setChecked(s.darkIsHigh);
    darkLowButton->setChecked(!s.darkIsHigh);
    unitCombo->setCurrentIndex(unitIndex(s.unit));
    showUnit();
    updateDimensionPictures();
    refreshAllFigures();
}

void MainWindow::refreshAllFigures()
{
    if (!document_->figures())
        return;
    Figures f = *document_->figures();
    surfaceCountLabel->setText(QString::number(f.surfaces));
    const ReliefSettings& settings = document_->settings();
    // Until the background count is in, the solid's rows say so instead of
    // showing the full grid's figures.
    const bool counting = solidCountedInBackground() && !countedSolid_;
    if (solidCountedInBackground() && countedSolid_) {
        f.solidTriangles = std::max<std::int64_t>(countedSolid_->triangles, 0);
        f.solidVertices = countedSolid_->vertices;
    }
    const QString computing = tr("computing…");
    triangleCountLabel->setText(counting ? computing
                                : settings.watertight
                                    ? (f.solidTriangles > 0 ? QString::number(f.solidTriangles)
                                                            : QStringLiteral("-"))
                                    : QString::number(2 * f.surfaces));
    reliefHeightLabel->setText(formatN(f.height3D));
    // A picture without cells has no smallest cell to show.
    const bool hasCells = f.resolutionXY.has_value() && document_->picture().raster.height() > 1;
    resolutionXYLabel->setText(hasCells ? Format6_4f(*f.resolutionXY) : QStringLiteral("-"));
    const auto estimateKb = [&](FormatId id) {
        return estimatedKb(outputFormat(id), f, document_->settings());
    };
    for (const FileSizeRow& row : fileSizeRows_) {
        if (counting && writesMesh(outputFormat(row.format), settings)) {
            setValueColour(row.value, QColor(0, 0, 128));
            row.value->setText(computing);
            continue;
        }
        showFileSize(estimateKb(row.format), row.value, row.unit);
        showSurfaceLimit(row, f, document_->settings());
    }
    showResolutionZ();
}

bool MainWindow::solidCountedInBackground() const
{
    // Building any mesh takes time in proportion to the picture, so none is
    // built on this thread.
    return document_->hasPicture() && modelKindOf(document_->snapshot().settings) == ModelKind::Mesh;
}

void MainWindow::restartSolidCount()
{
    countedSolid_.reset();
    if (solidCountedInBackground())
        solidCount_->start(document_->snapshot());
    else
        solidCount_->cancel();
}

void MainWindow::showFileSize(float kilobytes, QLabel* value, QLabel* unit)
{
    const SizeDisplay d = sizeForDisplay(kilobytes);
    unit->setText(d.megabytes ? QStringLiteral("MB") : QStringLiteral("kB"));
    setHint(unit, d.megabytes ? tr("MegaByte") : tr("kiloByte"));
    setValueColour(value, d.huge ? QColor(255, 0, 0) : QColor(0, 0, 128));
    value->setText(Format6_1n(d.value));
}

void MainWindow::showSurfaceLimit(const FileSizeRow& row, const Figures& f, const ReliefSettings& s)
{
    const OutputFormat& format = outputFormat(row.format);
    if (!format.maxSurfaces)
        return;
    const QString hint = QCoreApplication::translate("OutputFormat", format.sizeHint);
    const std::optional<QString> why = surfaceLimitProblem(format, f, s);
    if (!why) {
        setHint(row.value, hint);
        return;
    }
    setValueColour(row.value, QColor(255, 0, 0));
    row.value->setToolTip(hint + QLatin1Char('\n') + *why);
    row.value->setStatusTip(*why);
}

void MainWindow::showResolutionZ()
{
    const std::optional<Figures>& f = document_->figures();
    resolutionZLabel->setText(!f || document_->picture().grayLevelCount < 2 ? QStringLiteral("0")
                                                                             : Format6_4f(f->resolutionZ));
}

void MainWindow::showUnit()
{
    const QString unit = unitCombo->itemText(unitIndex(document_->settings().unit));
    resolutionXYUnitLabel->setText(unit);
    resolutionZUnitLabel->setText(unit);
    maxErrorUnitLabel->setText(unit);
}

}  // namespace korvante
