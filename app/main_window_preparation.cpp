// The preparation of the picture in the main window: its controls, the
// prepared picture in the view with the grid it gives, why it cannot be
// made, and the wait for it before a pass.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "app/control_factory.h"
#include "app/main_window.h"
#include "app/pass_lock.h"
#include "app/preview_image.h"
#include "app/ui_hint.h"

namespace korvante {
namespace {

// The whole-number field of the same kind as typedSpin.
QSpinBox* typedIntSpin(QWidget* parent, int width, const QString& hint)
{
    // With keyboard tracking off, valueChanged fires only once typing is finished, not on each
    // digit. The caller sets the range; the height is fixed at 21.
    auto* spin = new QSpinBox(parent);
    spin->setKeyboardTracking(false);
    spin->setFixedSize(width, 21);
    setHint(spin, hint);
    return spin;
}

// Passes the range and the width on to typedSpin; each caller picks its own width.
QDoubleSpinBox* shareSpin(QWidget* parent, int decimals, ValueRange range, double step, int width,
                          const QString& hint)
{
    return controls::typedSpin(parent, decimals, range.min, range.max, step, width, hint);
}

}  // namespace

using namespace controls;

QWidget* MainWindow::buildPreparationGroup(QWidget* parent)
{
    preparationGroup = new QGroupBox(tr("Preparation"), parent);
    QGridLayout* grid = compactGrid(preparationGroup);
    QWidget* g = preparationGroup;
    // A caption, then the row's controls side by side.
    int row = 0;
    // Unlike the lithophane's rows, every row here has a caption. The function adds the row's line
    // and moves on to the next row.
    const auto addRow = [&](const QString& text, const QString& hint) {
        grid->addWidget(caption(g, text, hint), row, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        grid->addLayout(line, row++, 1);
        return line;
    };

    const QString resampleHint = tr("resamples the picture: pixel centres a pitch apart in the model, or "
                                    "its longer side a number of pixels");
    QHBoxLayout* line = addRow(tr("Resample"), resampleHint);
    resampleCombo = new QComboBox(g);
    // connectPreparation casts the index straight to Resampling, and showPreparation casts it
    // back, so this order must match the values of that enum.
    resampleCombo->addItems({tr("none"), tr("pitch"), tr("largest side")});
    setHint(resampleCombo, resampleHint);
    line->addWidget(resampleCombo);
    pitchSpin = shareSpin(g, kPitchDecimals, kPitchRange, 0.01, 68,
                          tr("distance of the pixel centres in the model"));
    line->addWidget(pitchSpin);
    // Whole pixels from kMaxSideMin to kMaxSideMax, in steps of 10.
    maxSideSpin = typedIntSpin(g, 62, tr("pixels of the picture's longer side"));
    maxSideSpin->setRange(kMaxSideMin, kMaxSideMax);
    maxSideSpin->setSingleStep(10);
    line->addWidget(maxSideSpin);
    // Hidden by showPreparation when nothing is resampled.
    resampleUnitLabel = caption(g, QStringLiteral("mm"));
    line->addWidget(resampleUnitLabel);
    line->addStretch(1);

    const QString smoothHint = tr("blurs the heights with a Gaussian of this sigma in pixels; 0 leaves them");
    line = addRow(tr("Smooth"), smoothHint);
    smoothSpin = shareSpin(g, kSmoothDecimals, kSmoothRange, 0.5, 56, smoothHint);
    line->addWidget(smoothSpin);
    line->addWidget(caption(g, tr("px")));
    deterraceCheck = checkBox(g, tr("De-terrace"), false,
                              tr("turns the steps of few gray levels into slopes, moving no pixel by "
                                 "more than half a level"));
    line->addWidget(deterraceCheck);
    invertCheck = checkBox(g, tr("Invert"), false, tr("turns the heights upside down"));
    line->addWidget(invertCheck);
    line->addStretch(1);

    line = addRow(tr("Levels"), tr("the shares of the gray range that become the lowest and the highest "
                                   "height"));
    // Both points start on the full range 0 to 1. showPreparation then narrows each one, so that
    // black stays at least kLevelStep below white.
    blackPointSpin = shareSpin(g, kLevelDecimals, {0.0, 1.0}, 0.01, 52,
                               tr("share of the gray range that becomes the lowest height"));
    line->addWidget(blackPointSpin);
    whitePointSpin = shareSpin(g, kLevelDecimals, {0.0, 1.0}, 0.01, 52,
                               tr("share of the gray range that becomes the highest height"));
    line->addWidget(whitePointSpin);
    const QString gammaHint = tr("above 1 raises the middle heights, below 1 lowers them");
    line->addSpacing(4);
    line->addWidget(caption(g, tr("Gamma"), gammaHint));
    gammaSpin = shareSpin(g, kGammaDecimals, kGammaRange, 0.1, 52, gammaHint);
    line->addWidget(gammaSpin);
    line->addStretch(1);
    grid->setColumnStretch(1, 1);
    return preparationGroup;
}

void MainWindow::connectPreparation()
{
    ReliefDocument& d = *document_;
    // The combo index is cast directly to the resampling.
    connect(resampleCombo, &QComboBox::currentIndexChanged, &d,
            [&d](int index) { d.setResampling(static_cast<Resampling>(index)); });
    connect(pitchSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setPitch);
    connect(maxSideSpin, &QSpinBox::valueChanged, &d, &ReliefDocument::setMaxSide);
    connect(smoothSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setSmoothSigma);
    connect(deterraceCheck, &QCheckBox::toggled, &d, &ReliefDocument::setDeterrace);
    connect(invertCheck, &QCheckBox::toggled, &d, &ReliefDocument::setInvert);
    connect(blackPointSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setBlackPoint);
    connect(whitePointSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setWhitePoint);
    connect(gammaSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setGamma);
    connect(&d, &ReliefDocument::preparationChanged, this, [this] { showPreparation(); });
    // A new prepared picture changes the solid, so its count starts again before the view and the
    // figures are shown.
    connect(&d, &ReliefDocument::preparedChanged, this, [this] {
        restartSolidCount();
        showPrepared();
    });
}

void MainWindow::showPreparation()
{
    // Showing the document's steps must not set them again: a bound moved
    // before its value would clamp the field and hand the clamped value on.
    const QSignalBlocker blockers[] = {QSignalBlocker(resampleCombo), QSignalBlocker(pitchSpin),
                                       QSignalBlocker(maxSideSpin), QSignalBlocker(smoothSpin),
                                       QSignalBlocker(deterraceCheck), QSignalBlocker(invertCheck),
                                       QSignalBlocker(blackPointSpin), QSignalBlocker(whitePointSpin),
                                       QSignalBlocker(gammaSpin)};
    const Preparation& p = document_->preparation();
    const Resampling resampling = document_->resampling();
    resampleCombo->setCurrentIndex(static_cast<int>(resampling));
    // Only the field of the resampling chosen, which alone holds a value.
    pitchSpin->setVisible(resampling == Resampling::Pitch);
    maxSideSpin->setVisible(resampling == Resampling::LargestSide);
    resampleUnitLabel->setVisible(resampling != Resampling::None);
    // Only the chosen resampling's field is written; the hidden one keeps whatever it last held.
    if (resampling == Resampling::Pitch)
        showValue(pitchSpin, p.pitch);
    // The largest side is compared first and set only when it differs.
    if (resampling == Resampling::LargestSide && maxSideSpin->value() != p.maxSide)
        maxSideSpin->setValue(p.maxSide);
    showValue(smoothSpin, p.smoothSigma);
    deterraceCheck->setChecked(p.deterrace);
    invertCheck->setChecked(p.invert);
    // The bounds first: each point keeps below or above the other.
    blackPointSpin->setMaximum(p.whitePoint - kLevelStep);
    whitePointSpin->setMinimum(p.blackPoint + kLevelStep);
    showValue(blackPointSpin, p.blackPoint);
    showValue(whitePointSpin, p.whitePoint);
    showValue(gammaSpin, p.gamma);
    // Called after the fields, which stay blocked until the method returns.
    showUnit();
    showPrepared();
}

void MainWindow::showPrepared()
{
    // The grid size is shown only when a picture is loaded and at least one preparation step is in
    // use.
    const bool prepared = document_->hasPicture() && document_->preparation().any();
    for (QLabel* label : {gridCaption, gridSizeLabel, gridUnitLabel})
        label->setVisible(prepared);
    // Without a picture the view and the status line are left as they are.
    if (!document_->hasPicture())
        return;
    // While the next prepared picture is made the view keeps the last one
    // of this picture rather than going back to the picture as read.
    const bool keep = document_->preparedState() == PreparedState::Computing && viewShowsThisPicture_;
    const std::shared_ptr<const Picture> shown = document_->shownPicture();
    // The view is updated only when the picture to show differs from the one it last got, compared
    // through lock().
    if (!keep && shownPicture_.lock() != shown) {
        pictureView->setPicture(grayImage(shown->raster));
        shownPicture_ = shown;
    }
    // Once set, a later computing state keeps this picture in the view instead of showing the
    // picture as read.
    viewShowsThisPicture_ = true;
    const PixelSize grid = document_->gridSize();
    // The grid is given as width x height in pixels, for example "800 x 600".
    gridSizeLabel->setText(QStringLiteral("%1 x %2").arg(grid.width).arg(grid.height));

    // The status line tells that the picture is being prepared, or why it
    // cannot be, for as long as that holds, then shows again what it showed
    // before (unless something else was told meanwhile).
    const QString notice = document_->preparedState() == PreparedState::Computing
                               ? tr("Preparing the picture: computing…")
                               : document_->preparationProblem();
    // When a notice first appears, the status it covers is saved. When the notice clears, that
    // status returns, but only if the line still shows the notice. For example, "Saved" is kept,
    // "Preparing…" is shown, and when preparation ends with no problem "Saved" comes back; a
    // message set in between is left standing.
    if (notice != shownNotice_) {
        if (shownNotice_.isEmpty())
            statusBeforeNotice_ = statusText();
        if (!notice.isEmpty())
            setStatusText(notice);
        else if (statusText() == shownNotice_)
            setStatusText(statusBeforeNotice_);
        shownNotice_ = notice;
    }
    // The figures depend on the prepared picture, so they are refreshed on every call.
    refreshAllFigures();
}

bool MainWindow::preparedForPass()
{
    // Blocks until the preparation ends, with the pass lock held and a wait cursor shown. The lock
    // ends with this block, after the cursor is restored.
    if (document_->preparedState() == PreparedState::Computing) {
        PassLock lock(*this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        document_->awaitPrepared();
        QApplication::restoreOverrideCursor();
    }
    // A failed preparation is reported, and the pass does not run.
    if (document_->preparedState() == PreparedState::Failed) {
        showError(document_->preparationProblem());
        return false;
    }
    // Otherwise the pass may go on only if a prepared picture exists.
    return document_->prepared() != nullptr;
}

}  // namespace korvante
