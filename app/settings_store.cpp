// Reading and writing the main window's settings in the per-user store.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>

#include "app/main_window.h"
#include "app/settings_values.h"
#include "app/speed_button_group.h"

namespace korvante {
namespace {

constexpr int kRecentSlots = 10;

QString recentName(int i) { return QStringLiteral("Datei") + QString::number(i); }

}  // namespace

void MainWindow::loadSettings()
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    closedBoxCheck->setChecked(readBool(store, QStringLiteral("Wuerfel"), true));
    embossedCheck->setChecked(readBool(store, QStringLiteral("Erhaben"), false));
    mergeFlatRunsCheck->setChecked(readBool(store, QStringLiteral("Optimiert"), false));
    const bool dark = readBool(store, QStringLiteral("SchwarzDick"), true);
    darkHighButton->setChecked(dark);
    darkLowButton->setChecked(!dark);

    decimalsSpin->setValue(readInt(store, QStringLiteral("Stellen"), 4));
    reliefDepthSpin->setValue(readFloat(store, QStringLiteral("Tiefe"), 3));
    boxDepthSpin->setValue(readFloat(store, QStringLiteral("Gesamttiefe"), 5));
    widthSpin->setValue(readFloat(store, QStringLiteral("Breite"), 50));
    borderWidthSpin->setValue(readFloat(store, QStringLiteral("Rand"), 3));
    ignoreWhiteCheck->setChecked(readBool(store, QStringLiteral("Transparent"), false));

    const int width = readInt(store, QStringLiteral("FensterBreite"), 533);
    const int height = readInt(store, QStringLiteral("FensterHoehe"), 611);
    const int top = readInt(store, QStringLiteral("FensterOben"), 125);
    const int left = readInt(store, QStringLiteral("FensterLinks"), 194);
    resize(width, height);
    move(left, top);

    const int unit = readInt(store, QStringLiteral("Einheit"), 0);
    unitCombo->setCurrentIndex(unit >= 0 && unit < unitCombo->count() ? unit : 0);
    saveDialogFilterIndex_ = readInt(store, QStringLiteral("Typ3D"), 1);
    unitChanged();

    if (readBool(store, QStringLiteral("FensterMax"), false))
        setWindowState(windowState() | Qt::WindowMaximized);

    for (int i = 0; i <= kRecentSlots; ++i) {
        if (!store.contains(recentName(i)))
            break;
        addRecentFile(readText(store, recentName(i), QStringLiteral("Fehler in Registry")), recentMenu);
    }
}

void MainWindow::saveSettings()
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    store.setValue(QStringLiteral("Wuerfel"), boolText(closedBoxCheck->isChecked()));
    store.setValue(QStringLiteral("Erhaben"), boolText(embossedCheck->isChecked()));
    store.setValue(QStringLiteral("Optimiert"), boolText(mergeFlatRunsCheck->isChecked()));
    store.setValue(QStringLiteral("SchwarzDick"), boolText(darkHighButton->isChecked()));
    store.setValue(QStringLiteral("Stellen"), intText(decimalsSpin->value()));
    store.setValue(QStringLiteral("Tiefe"), floatText(reliefDepthSpin->value()));
    store.setValue(QStringLiteral("Gesamttiefe"), floatText(boxDepthSpin->value()));
    store.setValue(QStringLiteral("Breite"), floatText(widthSpin->value()));
    store.setValue(QStringLiteral("Rand"), floatText(borderWidthSpin->value()));
    store.setValue(QStringLiteral("Transparent"), boolText(ignoreWhiteCheck->isChecked()));
    store.setValue(QStringLiteral("Einheit"), intText(unitCombo->currentIndex()));
    store.setValue(QStringLiteral("Typ3D"), intText(saveDialogFilterIndex_));

    // A maximised window keeps the place it had when last closed normally.
    if (isMaximized()) {
        store.setValue(QStringLiteral("FensterMax"), boolText(true));
    } else {
        store.setValue(QStringLiteral("FensterMax"), boolText(false));
        store.setValue(QStringLiteral("FensterBreite"), intText(width()));
        store.setValue(QStringLiteral("FensterHoehe"), intText(height()));
        store.setValue(QStringLiteral("FensterOben"), intText(y()));
        store.setValue(QStringLiteral("FensterLinks"), intText(x()));
    }

    for (int i = 0; i < kRecentSlots; ++i)
        store.remove(recentName(i));
    const QList<QAction*> items = recentMenu->actions();
    const int n = static_cast<int>(items.size());
    for (int j = 0; j < n; ++j)
        if (items[j]->isEnabled())
            store.setValue(recentName(n - 1 - j), items[j]->data().toString());
    store.sync();
}

void MainWindow::updateRecentMenu()
{
    if (recentMenu->menuAction()->isEnabled())
        return;
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    recentMenu->menuAction()->setEnabled(store.contains(recentName(0)));
}

}  // namespace korvante
