// The settings and derived figures the main window shows: the fields set from
// the document, and the figures as figureTexts words them, computed by the
// same code as the command-line --info.
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "app/control_factory.h"
#include "app/figure_texts.h"
#include "app/main_window.h"
#include "app/solid_count.h"
#include "app/ui_hint.h"
#include "relief/settings_rules.h"
#include "writers/output_format.h"

namespace korvante {
namespace {

// Changes only the text role on a copy of the label's palette and sets it back, so the label's
// other palette colours stay as they were.
void setValueColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

}  // namespace

// Copies every setting of the document into its control, then refreshes the drawings, the
// lithophane group and the figures; the order of the last steps matters, as the comments within
// say.
void MainWindow::showSettings()
{
    const ReliefSettings& s = document_->settings();
    const auto show = controls::showValue;
    show(widthSpin, s.dimensions.width);
    show(reliefDepthSpin, s.dimensions.reliefDepth);
    show(boxDepthSpin, s.dimensions.boxDepth);
    show(borderWidthSpin, s.dimensions.borderWidth);
    // The spin box is set only when its value differs from the setting.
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
    // Controls whose choice the current settings ignore are disabled rather than unchecked, so
    // their values come back when they apply again.
    const ChoicesInEffect inEffect = choicesInEffect(s);
    simplifyCheck->setEnabled(inEffect.simplify);
    maxErrorSpin->setEnabled(inEffect.maxError);
    mergeFlatRunsCheck->setEnabled(inEffect.mergeFlatRuns);
    // The hint follows the watertight choice, because merging means something different for the
    // watertight solid.
    setHint(mergeFlatRunsCheck,
            s.watertight ? tr("With a watertight solid: exact merging, the top as few triangles as "
                              "keep every pixel centre at its height")
                         : tr("is only useful when the same color space as time-consuming"));
    darkHighButton->setChecked(s.darkIsHigh);
    darkLowButton->setChecked(!s.darkIsHigh);
    unitCombo->setCurrentIndex(unitIndex(s.unit));
    showUnit();
    updateDimensionPictures();
    // Last: it turns off what a lithophane does not read.
    showLithophane();
    refreshAllFigures();
}

void MainWindow::refreshAllFigures()
{
    // With no figures available the labels keep the texts they already show.
    const std::optional<FigureTexts> texts = figureTexts(*document_, countedSolid_);
    if (!texts)
        return;
    surfaceCountLabel->setText(texts->surfaces);
    triangleCountLabel->setText(texts->triangles);
    reliefHeightLabel->setText(texts->reliefHeight);
    resolutionXYLabel->setText(texts->resolutionXY);
    scaleLabel->setText(texts->scale);
    for (QLabel* label : {scaleCaption, scaleLabel})
        label->setVisible(!texts->scale.isEmpty());
    // Rows and sizes pair up by index; the rows are built in the order of outputFormats, so sizes
    // needs an entry for each row in that order.
    for (std::size_t i = 0; i < fileSizeRows_.size(); ++i)
        showFileSize(fileSizeRows_[i], texts->sizes[i]);
    showResolutionZ();
    showLithophaneFigures();
}

// The previous count is dropped first, so figures shown while the new count runs never use the old
// solid.
void MainWindow::restartSolidCount()
{
    countedSolid_.reset();
    // A pass reads the prepared picture, which may still be made.
    if (countedInBackground(*document_) && document_->prepared())
        solidCount_->start(document_->snapshot());
    else
        solidCount_->cancel();
}

// The value turns red when its size warns and navy otherwise; with no unit text the row keeps its
// unit label and hints, and only formats with a surface limit get the size hint, extended with the
// limit problem when there is one.
void MainWindow::showFileSize(const FileSizeRow& row, const SizeText& size)
{
    setValueColour(row.value, size.warns ? QColor(255, 0, 0) : QColor(0, 0, 128));
    row.value->setText(size.value);
    if (size.unit.isEmpty())
        return;
    row.unit->setText(size.unit);
    setHint(row.unit, size.unitHint);
    const OutputFormat& format = outputFormat(row.format);
    if (!format.maxSurfaces)
        return;
    const QString hint = QCoreApplication::translate("OutputFormat", format.sizeHint);
    if (!size.limitProblem) {
        setHint(row.value, hint);
        return;
    }
    row.value->setToolTip(hint + QLatin1Char('\n') + *size.limitProblem);
    row.value->setStatusTip(*size.limitProblem);
}

void MainWindow::showResolutionZ() { resolutionZLabel->setText(resolutionZText(*document_)); }

void MainWindow::showUnit()
{
    const QString unit = unitCombo->itemText(unitIndex(document_->settings().unit));
    resolutionXYUnitLabel->setText(unit);
    resolutionZUnitLabel->setText(unit);
    maxErrorUnitLabel->setText(unit);
    // A preparation by largest side counts pixels, every other setting uses the length unit.
    resampleUnitLabel->setText(document_->resampling() == Resampling::LargestSide ? tr("px") : unit);
}

}  // namespace korvante
