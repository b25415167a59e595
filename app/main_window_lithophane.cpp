// The lithophane in the main window: the group that chooses it instead of the
// relief and holds its plate's settings, the figures of the plate, and the
// backlit view.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "app/backlit_image.h"
#include "app/control_factory.h"
#include "app/lithophane_fields.h"
#include "app/main_window.h"
#include "app/pass_lock.h"
#include "app/ui_hint.h"
#include "dialogs/backlit_view.h"
#include "relief/lithophane/backlit.h"
#include "relief/settings_rules.h"

namespace korvante {
namespace {

// Each value counts the plate anew, so it is taken once typed.
QDoubleSpinBox* plateSpin(QWidget* parent, ValueRange range, int decimals, double step, const QString& hint)
{
    // Unpacks the range into typedSpin's lower and upper bounds; every plate field gets the same
    // fixed width of 62.
    return controls::typedSpin(parent, decimals, range.min, range.max, step, 62, hint);
}

}  // namespace

using namespace controls;

// Builds a two-column grid: captions in column 0, and in column 1 one horizontal line per row
// holding that row's controls. The values are left unset here; showLithophane fills them in from
// the document.
QWidget* MainWindow::buildLithophaneGroup(QWidget* parent)
{
    // Shown in place of the relief's dimensions while the lithophane is chosen.
    lithophaneGroup = new QGroupBox(tr("Lithophane"), parent);
    auto* grid = new QGridLayout(lithophaneGroup);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    QWidget* g = lithophaneGroup;
    int row = 0;
    // Puts the caption in column 0 only when one is given, so a null caption leaves that cell
    // empty (as the Stand and Hanger row does). It then adds the row's line in column 1 and moves
    // on to the next row.
    const auto addRow = [&](QWidget* first) {
        if (first)
            grid->addWidget(first, row, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        grid->addLayout(line, row++, 1);
        return line;
    };

    const QString widthHint = tr("the picture's width on the plate's surface, frame not included");
    QHBoxLayout* line = addRow(caption(g, tr("Width"), widthHint));
    // Two decimals and a step of 1. The width is handed straight to the document's own width, the
    // same width the relief uses.
    plateWidthSpin = plateSpin(g, kWidthRange, 2, 1.0, widthHint);
    line->addWidget(plateWidthSpin);
    // The "mm" here is only the starting text; showLithophane replaces it with the name of the
    // document's unit.
    plateWidthUnitLabel = caption(g, QStringLiteral("mm"));
    line->addWidget(plateWidthUnitLabel);
    line->addStretch(1);

    const QString shapeHint = tr("flat, bent round part of a circle, or a whole cylinder for a lamp");
    line = addRow(caption(g, tr("Shape"), shapeHint));
    plateFormCombo = new QComboBox(g);
    // The item order must match plateFormFromIndex and plateFormIndex, which turn the combo index
    // into a form and back.
    plateFormCombo->addItems({tr("flat"), tr("arc"), tr("cylinder")});
    setHint(plateFormCombo, shapeHint);
    line->addWidget(plateFormCombo);
    const QString angleHint = tr("the angle the arc spans, frame included");
    // The caption and the spin are kept as members so that showLithophane can show them only for
    // the arc.
    arcAngleCaption = caption(g, tr("Angle"), angleHint);
    line->addWidget(arcAngleCaption);
    arcAngleSpin = plateSpin(g, kArcAngleRange, kArcAngleDecimals, 5.0, angleHint);
    arcAngleSpin->setSuffix(QStringLiteral("°"));
    line->addWidget(arcAngleSpin);
    // Hidden for the flat form, where a plate has no inner side.
    pictureInsideCheck = checkBox(g, tr("Picture inside"), false,
                                  tr("the picture on the inner side of the arc or cylinder"));
    line->addWidget(pictureInsideCheck);
    line->addStretch(1);

    const QString thicknessHint = tr("the plate's thickness under white and under black");
    line = addRow(caption(g, tr("Thickness"), thicknessHint));
    // Both ends of the thickness share one range and one step of 0.1.
    thinnestSpin = plateSpin(g, kPlateThicknessRange, kThicknessDecimals, 0.1, tr("thickness under white"));
    line->addWidget(thinnestSpin);
    line->addWidget(caption(g, QStringLiteral("…")));
    thickestSpin = plateSpin(g, kPlateThicknessRange, kThicknessDecimals, 0.1, tr("thickness under black"));
    line->addWidget(thickestSpin);
    line->addWidget(caption(g, QStringLiteral("mm")));
    line->addStretch(1);

    const QString lightHint = tr("linear: thickness in step with the gray; light-true: the light let "
                                 "through matches the picture's brightness");
    line = addRow(caption(g, tr("Light"), lightHint));
    lightCombo = new QComboBox(g);
    // The item order must match lightMappingFromIndex and lightMappingIndex. Transmittance is
    // shown only for light-true.
    lightCombo->addItems({tr("linear"), tr("light-true")});
    setHint(lightCombo, lightHint);
    line->addWidget(lightCombo);
    const QString transmittanceHint = tr("share of the light 1 mm of the material lets through");
    transmittanceCaption = caption(g, tr("Transmittance"), transmittanceHint);
    line->addWidget(transmittanceCaption);
    transmittanceSpin = plateSpin(g, kTransmittanceRange, kTransmittanceDecimals, 0.05, transmittanceHint);
    line->addWidget(transmittanceSpin);
    line->addStretch(1);

    const QString frameHint = tr("width and thickness of the frame round the picture; width 0: no frame");
    line = addRow(caption(g, tr("Frame"), frameHint));
    // A width of 0 means no frame. While the width is 0, showLithophane disables the frame
    // thickness, the corners and the hanger.
    frameWidthSpin = plateSpin(g, kFrameWidthRange, kThicknessDecimals, 0.5, tr("width of the frame; 0: none"));
    line->addWidget(frameWidthSpin);
    line->addWidget(caption(g, QStringLiteral("x")));
    // Its lowest value stands for "as thick as the thickest part".
    frameThicknessSpin = plateSpin(g, {0.0, kPlateThicknessRange.max}, kThicknessDecimals, 0.1,
                                   tr("thickness of the frame"));
    // At its minimum of 0 the field reads "auto". connectLithophane turns 0 into an absent frame
    // thickness, and showLithophane shows an absent one as 0.
    frameThicknessSpin->setSpecialValueText(tr("auto"));
    line->addWidget(frameThicknessSpin);
    line->addWidget(caption(g, QStringLiteral("mm")));
    line->addStretch(1);

    // A cylinder's bands for a lamp's fittings; a flat panel's corners, foot
    // and hanger. Each shows for the shapes it is made for.
    // A cylinder's bands for a lamp's fittings; a flat panel's corners, foot
    // and hanger. Each row shows for the shapes it is made for, and each
    // keeps to a narrow line, so a small window holds it whole.
    const QString bandHint = tr("height of the plain bands above and below the picture; auto: the frame's width");
    // Kept as a member so that showPlateExtras can hide it, together with the spin, for every form
    // but the cylinder.
    bandCaption = caption(g, tr("Bands"), bandHint);
    line = addRow(bandCaption);
    // The range starts at 0 so that 0 reads "auto". The slot maps it to an absent band height, and
    // the band height then follows the frame's width.
    bandSpin = plateSpin(g, {0.0, kBandHeightRange.max}, kThicknessDecimals, 1.0, bandHint);
    bandSpin->setSpecialValueText(tr("auto"));
    line->addWidget(bandSpin);
    line->addStretch(1);
    const QString cornersHint = tr("radius of the frame's rounded corners; 0: square");
    cornersCaption = caption(g, tr("Corners"), cornersHint);
    line = addRow(cornersCaption);
    // The lower bound is 0, whatever kCornerRadiusRange's minimum is, so that 0 can give square
    // corners.
    cornerRadiusSpin = plateSpin(g, {0.0, kCornerRadiusRange.max}, kThicknessDecimals, 0.5, cornersHint);
    line->addWidget(cornerRadiusSpin);
    line->addStretch(1);
    // This row has no caption: the two check boxes sit in column 1 and, like the corners, show
    // only for the flat form.
    line = addRow(nullptr);
    standCheck = checkBox(g, tr("Stand"), false, tr("a foot along the lower edge, so the panel stands upright"));
    line->addWidget(standCheck);
    hangerCheck = checkBox(g, tr("Hanger"), false, tr("a tab with a hole at the top, to hang the panel from a nail"));
    line->addWidget(hangerCheck);
    line->addStretch(1);

    const QString simplifyHint = tr("as few triangles as keep every pixel centre's thickness within the "
                                    "largest error");
    // The check box takes the caption's place in column 0, with the largest error beside it.
    plateSimplifyCheck = checkBox(g, tr("Simplify"), false, simplifyHint);
    line = addRow(plateSimplifyCheck);
    const QString plateErrorHint = tr("largest distance of a pixel centre's thickness from the simplified plate");
    plateMaxErrorSpin = plateSpin(g, kMaxErrorRange, kMaxErrorDecimals, 0.01, plateErrorHint);
    // The default is set once, here. showLithophane overwrites it only when the document holds an
    // error, so while Simplify is off the field keeps the default or the last value typed.
    plateMaxErrorSpin->setValue(kDefaultPlateMaxError);
    line->addWidget(plateMaxErrorSpin);
    line->addWidget(caption(g, QStringLiteral("mm")));
    line->addStretch(1);

    const QString sizeHint = tr("the lithophane's extent across, up and deep");
    line = addRow(caption(g, tr("Size"), sizeHint));
    // Read-only labels that showLithophaneFigures fills with the counted plate's extent and
    // thickness range.
    plateSizeLabel = valueLabel(g, sizeHint);
    line->addWidget(plateSizeLabel);
    line->addStretch(1);
    const QString rangeHint = tr("the thinnest and the thickest part under the picture");
    line = addRow(caption(g, tr("Picture"), rangeHint));
    plateThicknessLabel = valueLabel(g, rangeHint);
    line->addWidget(plateThicknessLabel);
    line->addStretch(1);
    backlitButton = new QPushButton(tr("Backlit view..."), g);
    setHint(backlitButton, tr("shows what the lithophane will look like with a light behind it"));
    // Disabled until showLithophane finds that the lithophane is chosen and a picture is loaded.
    backlitButton->setEnabled(false);
    // Spans both columns. The stretch on the empty row below keeps the rows packed at the top.
    grid->addWidget(backlitButton, row++, 0, 1, 2, Qt::AlignLeft);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    // Hidden at the start; showLithophane swaps it with the relief's dimensions group.
    lithophaneGroup->setVisible(false);
    return lithophaneGroup;
}

void MainWindow::connectLithophane()
{
    ReliefDocument& d = *document_;
    // The check box alone decides between the two shapes of the model.
    connect(lithophaneCheck, &QCheckBox::toggled, &d, [&d](bool on) {
        d.setShape(on ? ModelShape::Lithophane : ModelShape::Relief);
    });
    connect(plateWidthSpin, &QDoubleSpinBox::valueChanged, &d, &ReliefDocument::setWidth);
    // Each field changes its one value of the document's lithophane.
    const auto edit = [&d](const std::function<void(LithophaneSettings&, double)>& change) {
        return [&d, change](double value) {
            LithophaneSettings l = d.settings().lithophane;
            change(l, value);
            d.setLithophane(l);
        };
    };
    connect(plateFormCombo, &QComboBox::currentIndexChanged, &d,
            edit([](LithophaneSettings& l, double v) { l.form = plateFormFromIndex(int(v)); }));
    connect(arcAngleSpin, &QDoubleSpinBox::valueChanged, &d,
            edit([](LithophaneSettings& l, double v) { l.arcAngle = v; }));
    connect(pictureInsideCheck, &QCheckBox::toggled, &d,
            edit([](LithophaneSettings& l, double v) { l.pictureInside = v != 0; }));
    connect(thinnestSpin, &QDoubleSpinBox::valueChanged, &d,
            edit([](LithophaneSettings& l, double v) { l.thinnest = v; }));
    connect(thickestSpin, &QDoubleSpinBox::valueChanged, &d,
            edit([](LithophaneSettings& l, double v) { l.thickest = v; }));
    connect(lightCombo, &QComboBox::currentIndexChanged, &d,
            edit([](LithophaneSettings& l, double v) { l.light = lightMappingFromIndex(int(v)); }));
    connect(transmittanceSpin, &QDoubleSpinBox::valueChanged, &d,
            edit([](LithophaneSettings& l, double v) { l.transmittance = v; }));
    connect(frameWidthSpin, &QDoubleSpinBox::valueChanged, &d,
            edit([](LithophaneSettings& l, double v) { l.frameWidth = v; }));
    // 0, the "auto" value, becomes an absent thickness; any positive value is kept as typed.
    connect(frameThicknessSpin, &QDoubleSpinBox::valueChanged, &d, edit([](LithophaneSettings& l, double v) {
                l.frameThickness = v > 0 ? std::optional<double>(v) : std::nullopt;
            }));
    // As with the frame, 0 leaves the band height absent.
    connect(bandSpin, &QDoubleSpinBox::valueChanged, &d, edit([](LithophaneSettings& l, double v) {
                l.bandHeight = v > 0 ? std::optional<double>(v) : std::nullopt;
            }));
    connect(cornerRadiusSpin, &QDoubleSpinBox::valueChanged, &d,
            edit([](LithophaneSettings& l, double v) { l.cornerRadius = v; }));
    connect(standCheck, &QCheckBox::toggled, &d, edit([](LithophaneSettings& l, double v) { l.stand = v != 0; }));
    connect(hangerCheck, &QCheckBox::toggled, &d, edit([](LithophaneSettings& l, double v) { l.hanger = v != 0; }));
    // The error is kept in its field while Simplify is off, for the next time.
    connect(plateSimplifyCheck, &QCheckBox::toggled, &d, [this, &d](bool on) {
        LithophaneSettings l = d.settings().lithophane;
        l.maxError = on ? std::optional<double>(plateMaxErrorSpin->value()) : std::nullopt;
        d.setLithophane(l);
    });
    // A changed error reaches the document only while Simplify is on; with it off the value is
    // dropped, and the spin is disabled anyway.
    connect(plateMaxErrorSpin, &QDoubleSpinBox::valueChanged, &d, edit([](LithophaneSettings& l, double v) {
                if (l.maxError)
                    l.maxError = v;
            }));
    connect(backlitButton, &QPushButton::clicked, this, [this] { showBacklitView(); });
    // Loading or dropping a picture changes whether the backlit view can be opened and what the
    // figures show.
    connect(&d, &ReliefDocument::pictureChanged, this, [this] { showLithophane(); });
}

void MainWindow::showLithophane()
{
    // Writing the document's values into the fields must not fire the slots of connectLithophane,
    // which would write them back into the document. The blockers are released when the method
    // returns.
    const QSignalBlocker blockers[] = {
        QSignalBlocker(lithophaneCheck),    QSignalBlocker(plateWidthSpin),    QSignalBlocker(plateFormCombo),
        QSignalBlocker(arcAngleSpin),       QSignalBlocker(pictureInsideCheck), QSignalBlocker(thinnestSpin),
        QSignalBlocker(thickestSpin),       QSignalBlocker(lightCombo),        QSignalBlocker(transmittanceSpin),
        QSignalBlocker(frameWidthSpin),     QSignalBlocker(frameThicknessSpin), QSignalBlocker(bandSpin),
        QSignalBlocker(cornerRadiusSpin),   QSignalBlocker(standCheck),        QSignalBlocker(hangerCheck),
        QSignalBlocker(plateSimplifyCheck), QSignalBlocker(plateMaxErrorSpin)};
    const ReliefSettings& s = document_->settings();
    const LithophaneSettings& l = s.lithophane;
    // Exactly one of the two groups is shown: the lithophane's plate or the relief's dimensions.
    const bool lithophane = s.shape == ModelShape::Lithophane;
    lithophaneCheck->setChecked(lithophane);
    lithophaneGroup->setVisible(lithophane);
    dimensionsGroup->setVisible(!lithophane);
    showValue(plateWidthSpin, s.dimensions.width);
    // The unit's name is taken from unitCombo's item for the document's unit, so the width reads
    // in the same unit as the relief's dimensions.
    plateWidthUnitLabel->setText(unitCombo->itemText(unitIndex(s.unit)));
    plateFormCombo->setCurrentIndex(plateFormIndex(l.form));
    showValue(arcAngleSpin, l.arcAngle);
    arcAngleCaption->setVisible(l.form == PlateForm::Arc);
    arcAngleSpin->setVisible(l.form == PlateForm::Arc);
    pictureInsideCheck->setChecked(l.pictureInside);
    // Shown for the arc and the cylinder, the two forms that have an inside.
    pictureInsideCheck->setVisible(l.form != PlateForm::Flat);
    showValue(thinnestSpin, l.thinnest);
    showValue(thickestSpin, l.thickest);
    lightCombo->setCurrentIndex(lightMappingIndex(l.light));
    showValue(transmittanceSpin, l.transmittance);
    transmittanceCaption->setVisible(l.light == LightMapping::True);
    transmittanceSpin->setVisible(l.light == LightMapping::True);
    showValue(frameWidthSpin, l.frameWidth);
    // An absent thickness is shown as 0, which the spin displays as "auto".
    showValue(frameThicknessSpin, l.frameThickness.value_or(0.0));
    frameThicknessSpin->setEnabled(l.frameWidth > 0);
    showPlateExtras(l);
    // The check box follows whether an error is set. The spin's value is replaced only when one
    // is, so the last error typed survives Simplify being turned off.
    plateSimplifyCheck->setChecked(l.maxError.has_value());
    if (l.maxError)
        showValue(plateMaxErrorSpin, *l.maxError);
    plateMaxErrorSpin->setEnabled(l.maxError.has_value());
    // The backlit view needs both the lithophane shape and a picture, and so do the button and the
    // menu action.
    const bool canShow = lithophane && document_->hasPicture();
    backlitButton->setEnabled(canShow);
    backlitAction->setEnabled(canShow);

    // The relief's own choices play no part in a lithophane.
    for (QWidget* w : std::initializer_list<QWidget*>{darkHighButton, darkLowButton, ignoreWhiteCheck,
                                                      closedBoxCheck, embossedCheck, watertightCheck,
                                                      reliefDepthSpin, borderWidthSpin, boxDepthSpin})
        w->setEnabled(!lithophane);
    // Unlike the list above, these three are only switched off: leaving the lithophane does not
    // enable them again in this method.
    if (lithophane)
        for (QWidget* w : std::initializer_list<QWidget*>{mergeFlatRunsCheck, simplifyCheck, maxErrorSpin})
            w->setEnabled(false);
    showLithophaneFigures();
}

void MainWindow::showPlateExtras(const LithophaneSettings& l)
{
    // An absent band height is shown as 0, the "auto" value.
    showValue(bandSpin, l.bandHeight.value_or(0.0));
    showValue(cornerRadiusSpin, l.cornerRadius);
    standCheck->setChecked(l.stand);
    hangerCheck->setChecked(l.hanger);
    // The bands show only for the cylinder; the corners, stand and hanger only for the flat form.
    // The arc shows none of them.
    for (QWidget* w : std::initializer_list<QWidget*>{bandCaption, bandSpin})
        w->setVisible(l.form == PlateForm::Cylinder);
    for (QWidget* w : std::initializer_list<QWidget*>{cornersCaption, cornerRadiusSpin, standCheck, hangerCheck})
        w->setVisible(l.form == PlateForm::Flat);
    // Corners are rounded and a tab stands out of the frame; without one the
    // plate leaves them out.
    cornerRadiusSpin->setEnabled(l.frameWidth > 0);
    hangerCheck->setEnabled(l.frameWidth > 0);
}

void MainWindow::showLithophaneFigures()
{
    // The counted solid may hold no lithophane figures, for example before its count is done, and
    // its figures count only while the lithophane is the chosen shape.
    const bool known = countedSolid_ && countedSolid_->lithophane &&
                       document_->settings().shape == ModelShape::Lithophane;
    if (!known) {
        // "computing…" appears when a lithophane of a loaded picture is waiting for its figures;
        // otherwise both labels show "-".
        const bool counting = document_->hasPicture() && document_->settings().shape == ModelShape::Lithophane;
        for (QLabel* label : {plateSizeLabel, plateThicknessLabel})
            label->setText(counting ? tr("computing…") : QStringLiteral("-"));
        return;
    }
    const LithophaneFigures& f = *countedSolid_->lithophane;
    const QLocale locale;
    // Two decimals in the user's locale: 100.5 becomes "100.50", or "100,50" where the comma is
    // the decimal sign.
    const auto mm = [&locale](double v) { return locale.toString(v, 'f', 2); };
    // Each extent is the box's high minus its low on that axis; for example, a low x of -60 and a
    // high x of 60 give "120.00".
    plateSizeLabel->setText(QStringLiteral("%1 x %2 x %3")
                                .arg(mm(f.high.x - f.low.x), mm(f.high.y - f.low.y), mm(f.high.z - f.low.z)));
    plateThicknessLabel->setText(QStringLiteral("%1 … %2").arg(mm(f.thinnest), mm(f.thickest)));
}

void MainWindow::showBacklitView()
{
    // Returns quietly without a picture or without the lithophane. preparedForPass may wait for
    // the prepared picture, and it reports a failed preparation before returning false.
    if (!document_->hasPicture() || document_->settings().shape != ModelShape::Lithophane ||
        !preparedForPass())
        return;
    const std::shared_ptr<const Picture> picture = document_->prepared();
    // Uses the lithophane settings after normaliseSettings, not the document's raw ones, for both
    // the image and the contrast note.
    const LithophaneSettings l = normaliseSettings(document_->settings()).settings.lithophane;
    // Reuses the view that backlitView_ still holds; otherwise a new one is made, which deletes
    // itself when it is closed.
    auto* view = qobject_cast<BacklitView*>(backlitView_.data());
    if (!view) {
        view = new BacklitView(this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        backlitView_ = view;
    }
    // The contrast is shown with one decimal, so 12.34 reads as "12.3".
    const QString note = tr("The thinnest part lets through %1 times the light of the thickest.")
                             .arg(QLocale().toString(backlitContrast(l), 'f', 1));
    // The images are set anew on every call, so an open view follows the current picture and
    // settings.
    view->setImages(pictureImage(picture->raster), backlitImage(picture->raster, l), note);
    // show and then raise bring a view that is already open to the front.
    view->show();
    view->raise();
}

}  // namespace korvante
