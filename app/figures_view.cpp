// The derived figures of the main window: surface count, height, resolutions
// and size estimates, computed by the same code as the command-line --info.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/form_haupt.h"
#include "app/number_format.h"
#include "app/ui_hint.h"
#include "relief/figures.h"
#include "writers/iges/iges_limits.h"

namespace korvante {
namespace {

// Recolours only the label's text through its palette; the navy used for normal values is 0, 0,
// 128.
void SetValueColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

}  // namespace

// Without a loaded picture nothing changes, and the label keeps its last text.
void TFormHaupt::setLabelFlaechen()
{
    if (!Picture_.Loaded())
        return;
    const TFigures f = ComputeFigures(Picture_, ReadFromForm());
    LabelFlaechen->setText(QString::number(f.Surfaces));
}

// Refreshes the figures that follow the width: surfaces, height, resolution XY and the three size
// estimates. ComputeFigures runs twice, once here and once in setLabelFlaechen.
void TFormHaupt::SpinEditBreite3DChange()
{
    if (!Picture_.Loaded())
        return;
    setLabelFlaechen();
    const TFigures f = ComputeFigures(Picture_, ReadFromForm());
    LabelHoehe3D->setText(FormatN(f.Height3D));
    // adjustSize lets the width follow the text, and the fixed height of 21 keeps the row as tall
    // as the 21-pixel spins.
    LabelHoehe3D->adjustSize();
    LabelHoehe3D->setFixedHeight(21);
    // A picture without cells has no smallest cell to show.
    const bool hasCells = f.ResolutionXY.has_value() && Picture_.Raster.Height() > 1;
    LabelAufloesung->setText(hasCells ? Format6_4f(*f.ResolutionXY) : QStringLiteral("-"));
    ShowFileSize(f.IgesKb, LabelIGESDateigroesse, LabelIGESSizeUnit);
    // This runs after the IGES ShowFileSize, so its red, when the surfaces are too many, replaces
    // the colour that call set; when they fit, that colour stays.
    ShowIgesLimit(f, ReadFromForm());
    ShowFileSize(f.StlAsciiKb, LabelSTLDateigroesse, LabelSTLSizeUnit);
    ShowFileSize(f.StlBinaryKb, LabelSTLBinaryDateigroesse, LabelSTLBinarySizeUnit);
}

void TFormHaupt::ShowFileSize(float kilobytes, QLabel* value, QLabel* unit)
{
    const TSizeDisplay d = SizeForDisplay(kilobytes);
    unit->setText(d.Megabytes ? QStringLiteral("MB") : QStringLiteral("kB"));
    SetHint(unit, d.Megabytes ? tr("MegaByte") : tr("kiloByte"));
    SetValueColour(value, d.Huge ? QColor(255, 0, 0) : QColor(0, 0, 128));
    value->setText(Format6_1n(d.Value));
}

void TFormHaupt::ShowIgesLimit(const TFigures& f, const TReliefSettings& s)
{
    const QString hint = tr("estimated size of the IGES file to be stored");
    // The largest coordinate the model can have, box included, plus what
    // rounding to the decimals may add: the lines a surface needs grow with it.
    const double extent = std::max({s.Werte.Breite + s.Werte.Rand, f.Height3D + s.Werte.Rand,
                                    s.Werte.Tiefe, s.Werte.Gesamttiefe});
    // The bound is moved one representable double upward so that rounding in the sum cannot leave
    // it below the largest value that may be written.
    const double bound = std::nextafter(extent + 0.5 * std::pow(10.0, -s.Werte.Stellen),
                                        std::numeric_limits<double>::infinity());
    // A non-finite bound from a huge setting skips the check, and the label keeps the plain hint.
    if (!std::isfinite(bound) || IgesFits(f.Surfaces, s.Werte.Stellen, bound)) {
        SetHint(LabelIGESDateigroesse, hint);
        return;
    }
    SetValueColour(LabelIGESDateigroesse, QColor(255, 0, 0));
    const QString why =
        tr("%1 surfaces are more than one IGES file can hold with %2 decimals (about %3). "
           "Turn on optimisation, use a smaller picture or fewer decimals, or save as STL.")
            .arg(QString::number(f.Surfaces), QString::number(s.Werte.Stellen),
                 QString::number(IgesMaxSurfaces(s.Werte.Stellen, bound)));
    // The tooltip carries both the hint and the reason; the status bar shows only the reason.
    LabelIGESDateigroesse->setToolTip(hint + QLatin1Char('\n') + why);
    LabelIGESDateigroesse->setStatusTip(why);
}

void TFormHaupt::ShowResolutionZ()
{
    const TFigures f = ComputeFigures(Picture_, ReadFromForm());
    // With fewer than two gray levels there is no step to share the depth, so "0" is shown.
    LabelAufloesungZ->setText(Picture_.GrayLevelCount < 2 ? QStringLiteral("0")
                                                          : Format6_4f(f.ResolutionZ));
}

void TFormHaupt::SpinEditTiefe3DChange()
{
    ShowResolutionZ();
    TReliefSettings s = ReadFromForm();
    // Adjusts the total depth in s; the spin box is set only when the total depth changed, so no
    // needless change signal is emitted.
    KeepTotalDepthAtLeastDepth(s);
    if (s.Werte.Gesamttiefe != SpinEditGesamtTiefe3D->value())
        SpinEditGesamtTiefe3D->setValue(s.Werte.Gesamttiefe);
}

void TFormHaupt::RefreshAllFigures()
{
    SpinEditBreite3DChange();
    // Resolution Z is shown only once a picture is loaded, after the width figures.
    if (Picture_.Loaded())
        ShowResolutionZ();
}

void TFormHaupt::ComboBoxUnitChange()
{
    // Both resolution unit labels follow the combo box's current text.
    LabelUnitResXY->setText(ComboBoxUnit->currentText());
    LabelUnitResZ->setText(ComboBoxUnit->currentText());
}

}  // namespace korvante
