// Reading and writing the main window's settings in the per-user store.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>

#include "app/form_haupt.h"
#include "app/settings_values.h"
#include "app/speed_button_group.h"

namespace korvante {
namespace {

constexpr int kRecentSlots = 10;

QString RecentName(int i) { return QStringLiteral("Datei") + QString::number(i); }

}  // namespace

void TFormHaupt::LoadSettings()
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    CheckBoxWuerfel->setChecked(ReadBool(store, QStringLiteral("Wuerfel"), true));
    CheckBoxErhaben->setChecked(ReadBool(store, QStringLiteral("Erhaben"), false));
    CheckBoxOptimieren->setChecked(ReadBool(store, QStringLiteral("Optimiert"), false));
    const bool dark = ReadBool(store, QStringLiteral("SchwarzDick"), true);
    SpeedButtonSchwarzDick->setChecked(dark);
    SpeedButtonSchwarzDuenn->setChecked(!dark);

    SpinEditNachkommastellen->setValue(ReadInt(store, QStringLiteral("Stellen"), 4));
    SpinEditTiefe3D->setValue(ReadFloat(store, QStringLiteral("Tiefe"), 3));
    SpinEditGesamtTiefe3D->setValue(ReadFloat(store, QStringLiteral("Gesamttiefe"), 5));
    SpinEditBreite3D->setValue(ReadFloat(store, QStringLiteral("Breite"), 50));
    SpinEditRandBreite->setValue(ReadFloat(store, QStringLiteral("Rand"), 3));
    CheckBoxTransparent->setChecked(ReadBool(store, QStringLiteral("Transparent"), false));

    const int width = ReadInt(store, QStringLiteral("FensterBreite"), 533);
    const int height = ReadInt(store, QStringLiteral("FensterHoehe"), 611);
    const int top = ReadInt(store, QStringLiteral("FensterOben"), 125);
    const int left = ReadInt(store, QStringLiteral("FensterLinks"), 194);
    resize(width, height);
    move(left, top);

    const int unit = ReadInt(store, QStringLiteral("Einheit"), 0);
    ComboBoxUnit->setCurrentIndex(unit >= 0 && unit < ComboBoxUnit->count() ? unit : 0);
    SaveDialogFilterIndex_ = ReadInt(store, QStringLiteral("Typ3D"), 1);
    ComboBoxUnitChange();

    if (ReadBool(store, QStringLiteral("FensterMax"), false))
        setWindowState(windowState() | Qt::WindowMaximized);

    for (int i = 0; i <= kRecentSlots; ++i) {
        if (!store.contains(RecentName(i)))
            break;
        AddRecentFile(ReadText(store, RecentName(i), QStringLiteral("Fehler in Registry")), Neuffnen1);
    }
}

void TFormHaupt::SaveSettings()
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    store.setValue(QStringLiteral("Wuerfel"), BoolText(CheckBoxWuerfel->isChecked()));
    store.setValue(QStringLiteral("Erhaben"), BoolText(CheckBoxErhaben->isChecked()));
    store.setValue(QStringLiteral("Optimiert"), BoolText(CheckBoxOptimieren->isChecked()));
    store.setValue(QStringLiteral("SchwarzDick"), BoolText(SpeedButtonSchwarzDick->isChecked()));
    store.setValue(QStringLiteral("Stellen"), IntText(SpinEditNachkommastellen->value()));
    store.setValue(QStringLiteral("Tiefe"), FloatText(SpinEditTiefe3D->value()));
    store.setValue(QStringLiteral("Gesamttiefe"), FloatText(SpinEditGesamtTiefe3D->value()));
    store.setValue(QStringLiteral("Breite"), FloatText(SpinEditBreite3D->value()));
    store.setValue(QStringLiteral("Rand"), FloatText(SpinEditRandBreite->value()));
    store.setValue(QStringLiteral("Transparent"), BoolText(CheckBoxTransparent->isChecked()));
    store.setValue(QStringLiteral("Einheit"), IntText(ComboBoxUnit->currentIndex()));
    store.setValue(QStringLiteral("Typ3D"), IntText(SaveDialogFilterIndex_));

    // A maximised window keeps the place it had when last closed normally.
    if (isMaximized()) {
        store.setValue(QStringLiteral("FensterMax"), BoolText(true));
    } else {
        store.setValue(QStringLiteral("FensterMax"), BoolText(false));
        store.setValue(QStringLiteral("FensterBreite"), IntText(width()));
        store.setValue(QStringLiteral("FensterHoehe"), IntText(height()));
        store.setValue(QStringLiteral("FensterOben"), IntText(y()));
        store.setValue(QStringLiteral("FensterLinks"), IntText(x()));
    }

    for (int i = 0; i < kRecentSlots; ++i)
        store.remove(RecentName(i));
    const QList<QAction*> items = Neuffnen1->actions();
    const int n = static_cast<int>(items.size());
    for (int j = 0; j < n; ++j)
        if (items[j]->isEnabled())
            store.setValue(RecentName(n - 1 - j), items[j]->data().toString());
    store.sync();
}

void TFormHaupt::Datei1Click()
{
    if (Neuffnen1->menuAction()->isEnabled())
        return;
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    Neuffnen1->menuAction()->setEnabled(store.contains(RecentName(0)));
}

}  // namespace korvante
