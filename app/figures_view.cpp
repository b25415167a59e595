// The derived figures of the main window: surface count, height, resolutions
// and size estimates, computed by the same code as the command-line --info.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

#include "app/form_haupt.h"
#include "app/number_format.h"
#include "app/ui_hint.h"
#include "relief/figures.h"

namespace korvante {
namespace {

void SetValueColour(QLabel* label, const QColor& colour)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

}  // namespace

void TFormHaupt::setLabelFlaechen()
{
    if (!Picture_.Loaded())
        return;
    const TFigures f = ComputeFigures(Picture_, ReadFromForm());
    LabelFlaechen->setText(QString::number(f.Surfaces));
}

void TFormHaupt::SpinEditBreite3DChange()
{
    if (!Picture_.Loaded())
        return;
    setLabelFlaechen();
    const TFigures f = ComputeFigures(Picture_, ReadFromForm());
    LabelHoehe3D->setText(FormatN(f.Height3D));
    LabelHoehe3D->adjustSize();
    LabelHoehe3D->setFixedHeight(21);
    // A picture without cells has no smallest cell to show.
    const bool hasCells = f.ResolutionXY.has_value() && Picture_.Raster.Height() > 1;
    LabelAufloesung->setText(hasCells ? Format6_4f(*f.ResolutionXY) : QStringLiteral("-"));
    ShowFileSize(f.IgesKb, LabelIGESDateigroesse, LabelIGESSizeUnit);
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

void TFormHaupt::ShowResolutionZ()
{
    const TFigures f = ComputeFigures(Picture_, ReadFromForm());
    LabelAufloesungZ->setText(Picture_.GrayLevelCount < 2 ? QStringLiteral("0")
                                                          : Format6_4f(f.ResolutionZ));
}

void TFormHaupt::SpinEditTiefe3DChange()
{
    ShowResolutionZ();
    TReliefSettings s = ReadFromForm();
    KeepTotalDepthAtLeastDepth(s);
    if (s.Werte.Gesamttiefe != SpinEditGesamtTiefe3D->value())
        SpinEditGesamtTiefe3D->setValue(s.Werte.Gesamttiefe);
}

void TFormHaupt::RefreshAllFigures()
{
    SpinEditBreite3DChange();
    if (Picture_.Loaded())
        ShowResolutionZ();
}

void TFormHaupt::ComboBoxUnitChange()
{
    LabelUnitResXY->setText(ComboBoxUnit->currentText());
    LabelUnitResZ->setText(ComboBoxUnit->currentText());
}

}  // namespace korvante
