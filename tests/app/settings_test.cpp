// The window's settings kept across runs: the controls' values through the
// store and back, the window's place, a maximised window, the save format,
// malformed values, and the recent-file list.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

#include "app/main_window.h"
#include "app/save_dialog.h"
#include "app/settings_values.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

// Returns the store by value for one-off reads such as listing its keys; it uses the same
// organisation and application pair as the other helpers, so every helper and the window under
// test reach one and the same store.
QSettings store() { return QSettings(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE")); }

// Reads one key as text, so the checks compare strings such as "0", "1" or "123.45"; a key that is
// absent gives an empty string.
QString stored(const QString& name)
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    return store.value(name).toString();
}

// Writes each pair before a window is built, as if an earlier run or a hand edit had left them;
// sync() flushes them before the window under test opens its own store.
void seed(const QMap<QString, QString>& values)
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    for (auto it = values.begin(); it != values.end(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
}

// A distinct path per number, for example path(3) is "/pictures/p3.bmp"; the recent list stores
// these as text, so the files need not exist.
QString path(int i) { return QStringLiteral("/pictures/p%1.bmp").arg(i); }

}  // namespace

// Most tests write in one window inside a block, close it so its settings reach the store, check
// the raw keys, then open a second window and check that the controls come back.
class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row.
    void init()
    {
        // Each test starts from defaults, so no value leaks from one test into the next.
        clearSettings();
        // Keeps readouts and dialog texts in English, and undoes the German default that
        // floatTexts sets, so it does not carry into later tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The inner block ends the first window's life after close(), so its values are in the store
    // before the second window reads them back.
    void everyValueSurvivesARestart()
    {
        {
            MainWindow w;
            w.show();
            child<QCheckBox>(w, "closedBoxCheck")->setChecked(false);
            child<QCheckBox>(w, "embossedCheck")->setChecked(true);
            child<QCheckBox>(w, "mergeFlatRunsCheck")->setChecked(true);
            // The dark buttons work as a pair: clicking the low one leaves the high one unchecked
            // after the restart.
            QTest::mouseClick(child<QToolButton>(w, "darkLowButton"), Qt::LeftButton);
            child<QSpinBox>(w, "decimalsSpin")->setValue(7);
            child<QDoubleSpinBox>(w, "reliefDepthSpin")->setValue(2.25);
            child<QDoubleSpinBox>(w, "boxDepthSpin")->setValue(12.5);
            child<QDoubleSpinBox>(w, "widthSpin")->setValue(123.45);
            // Zero is at the bottom of the border's range and must come back as zero, not as the
            // default; it is stored as "0".
            child<QDoubleSpinBox>(w, "borderWidthSpin")->setValue(0);
            child<QCheckBox>(w, "ignoreWhiteCheck")->setChecked(true);
            child<QComboBox>(w, "unitCombo")->setCurrentIndex(1);
            // Only the index is set here; later tests show that the store keeps the format's name,
            // not this number.
            w.setSaveDialogFilterIndex(3);
            w.resize(700, 650);
            w.move(50, 60);
            w.close();
        }
        QCOMPARE(stored("Wuerfel"), QStringLiteral("0"));
        QCOMPARE(stored("Erhaben"), QStringLiteral("1"));
        QCOMPARE(stored("SchwarzDick"), QStringLiteral("0"));
        // The width keeps its two decimals as text, with a dot, whatever the locale.
        QCOMPARE(stored("Breite"), QStringLiteral("123.45"));
        QCOMPARE(stored("Rand"), QStringLiteral("0"));
        QCOMPARE(stored("Stellen"), QStringLiteral("7"));
        // A window that was not maximised stores "0", so the next start opens at the stored size.
        QCOMPARE(stored("FensterMax"), QStringLiteral("0"));

        MainWindow w;
        w.show();
        QVERIFY(!child<QCheckBox>(w, "closedBoxCheck")->isChecked());
        QVERIFY(child<QCheckBox>(w, "embossedCheck")->isChecked());
        QVERIFY(child<QCheckBox>(w, "mergeFlatRunsCheck")->isChecked());
        QVERIFY(!child<QToolButton>(w, "darkHighButton")->isChecked());
        QVERIFY(child<QToolButton>(w, "darkLowButton")->isChecked());
        QCOMPARE(child<QSpinBox>(w, "decimalsSpin")->value(), 7);
        QCOMPARE(child<QDoubleSpinBox>(w, "reliefDepthSpin")->value(), 2.25);
        QCOMPARE(child<QDoubleSpinBox>(w, "boxDepthSpin")->value(), 12.5);
        QCOMPARE(child<QDoubleSpinBox>(w, "widthSpin")->value(), 123.45);
        QCOMPARE(child<QDoubleSpinBox>(w, "borderWidthSpin")->value(), 0.0);
        QVERIFY(child<QCheckBox>(w, "ignoreWhiteCheck")->isChecked());
        QCOMPARE(child<QComboBox>(w, "unitCombo")->currentIndex(), 1);
        // The readout confirms that the restored unit is applied to the window, not only shown in
        // the combo.
        QCOMPARE(w.readout(MainWindow::Readout::ResolutionXYUnit), QStringLiteral("inch"));
        QCOMPARE(w.saveDialogFilterIndex(), 3);
        // Size and place come back exactly, which needs a screen large enough to hold 700x650 at
        // 50,60.
        QCOMPARE(w.size(), QSize(700, 650));
        QCOMPARE(w.pos(), QPoint(50, 60));
        // Dark low, embossed, no box: the drawing follows the restored options.
        QVERIFY(!child<QLabel>(w, "reliefDarkLowDrawing")->isHidden());
        // With the box unchecked, the box drawing stays hidden after the restart.
        QVERIFY(child<QLabel>(w, "boxDrawing")->isHidden());
    }

    // The preparation's controls through the store and back, as German keys
    // beside the others; a resampling comes back with its field.
    void thePreparationSurvivesARestart_data()
    {
        // Each row sets one resampling mode; only the field of that mode carries a value, and the
        // other is expected as "0". For the "largest side" row, pitch is "0" and maxSide is "640".
        QTest::addColumn<int>("resampling");
        QTest::addColumn<QString>("pitch");    // stored
        QTest::addColumn<QString>("maxSide");  // stored
        QTest::newRow("pitch") << int(Resampling::Pitch) << "0.375" << "0";
        QTest::newRow("largest side") << int(Resampling::LargestSide) << "0" << "640";
        QTest::newRow("none") << int(Resampling::None) << "0" << "0";
    }

    void thePreparationSurvivesARestart()
    {
        QFETCH(int, resampling);
        QFETCH(QString, pitch);
        QFETCH(QString, maxSide);
        {
            MainWindow w;
            w.show();
            child<QComboBox>(w, "resampleCombo")->setCurrentIndex(resampling);
            // Each field is only set for its own mode, because the other field is hidden while
            // that mode is chosen.
            if (resampling == int(Resampling::Pitch))
                child<QDoubleSpinBox>(w, "pitchSpin")->setValue(0.375);
            if (resampling == int(Resampling::LargestSide))
                child<QSpinBox>(w, "maxSideSpin")->setValue(640);
            child<QDoubleSpinBox>(w, "smoothSpin")->setValue(2.5);
            child<QCheckBox>(w, "deterraceCheck")->setChecked(true);
            child<QDoubleSpinBox>(w, "whitePointSpin")->setValue(0.875);
            child<QDoubleSpinBox>(w, "blackPointSpin")->setValue(0.125);
            child<QDoubleSpinBox>(w, "gammaSpin")->setValue(1.75);
            child<QCheckBox>(w, "invertCheck")->setChecked(true);
            w.close();
        }
        // The field of an unused mode is stored as "0", not as the value its spin box still holds.
        QCOMPARE(stored("Rasterabstand"), pitch);
        QCOMPARE(stored("MaxSeite"), maxSide);
        QCOMPARE(stored("Glaetten"), QStringLiteral("2.5"));
        QCOMPARE(stored("Entstufen"), QStringLiteral("1"));
        QCOMPARE(stored("Schwarzpunkt"), QStringLiteral("0.125"));
        QCOMPARE(stored("Weisspunkt"), QStringLiteral("0.875"));
        QCOMPARE(stored("Gamma"), QStringLiteral("1.75"));
        QCOMPARE(stored("Invertieren"), QStringLiteral("1"));

        MainWindow w;
        w.show();
        QCOMPARE(child<QComboBox>(w, "resampleCombo")->currentIndex(), resampling);
        // Visibility follows the restored mode: exactly one of the two fields shows, or neither
        // for no resampling.
        QCOMPARE(!child<QDoubleSpinBox>(w, "pitchSpin")->isHidden(), resampling == int(Resampling::Pitch));
        QCOMPARE(!child<QSpinBox>(w, "maxSideSpin")->isHidden(), resampling == int(Resampling::LargestSide));
        if (resampling == int(Resampling::Pitch))
            QCOMPARE(child<QDoubleSpinBox>(w, "pitchSpin")->value(), 0.375);
        if (resampling == int(Resampling::LargestSide))
            QCOMPARE(child<QSpinBox>(w, "maxSideSpin")->value(), 640);
        QCOMPARE(child<QDoubleSpinBox>(w, "smoothSpin")->value(), 2.5);
        QVERIFY(child<QCheckBox>(w, "deterraceCheck")->isChecked());
        QCOMPARE(child<QDoubleSpinBox>(w, "blackPointSpin")->value(), 0.125);
        QCOMPARE(child<QDoubleSpinBox>(w, "whitePointSpin")->value(), 0.875);
        QCOMPARE(child<QDoubleSpinBox>(w, "gammaSpin")->value(), 1.75);
        QVERIFY(child<QCheckBox>(w, "invertCheck")->isChecked());
    }

    // Simplify and its bound are kept, and the bound never passes the depth;
    // what the rules make no use of is greyed out, its choice kept.
    void theSimplifyControlsSurviveARestart()
    {
        {
            MainWindow w;
            w.show();
            // Watertight goes on first, because simplify is only enabled while watertight is on,
            // as the later unchecking shows.
            child<QCheckBox>(w, "watertightCheck")->setChecked(true);
            child<QCheckBox>(w, "simplifyCheck")->setChecked(true);
            child<QDoubleSpinBox>(w, "maxErrorSpin")->setValue(0.125);
            w.close();
        }
        QCOMPARE(stored("Vereinfacht"), QStringLiteral("1"));
        QCOMPARE(stored("MaxFehler"), QStringLiteral("0.125"));

        MainWindow w;
        w.show();
        auto* simplify = child<QCheckBox>(w, "simplifyCheck");
        auto* maxError = child<QDoubleSpinBox>(w, "maxErrorSpin");
        auto* merge = child<QCheckBox>(w, "mergeFlatRunsCheck");
        // Checks again on each call, so it follows later changes: the enabled state of the three
        // controls must match what choicesInEffect derives from the document's current settings.
        const auto greyedAsTheRulesSay = [&] {
            const ChoicesInEffect inEffect = choicesInEffect(w.document().settings());
            return simplify->isEnabled() == inEffect.simplify && maxError->isEnabled() == inEffect.maxError &&
                   merge->isEnabled() == inEffect.mergeFlatRuns;
        };
        QVERIFY(simplify->isChecked());
        QCOMPARE(maxError->value(), 0.125);
        QVERIFY(greyedAsTheRulesSay());
        // With watertight and simplify both on, merging flat runs is greyed out.
        QVERIFY(!merge->isEnabled());
        QCOMPARE(child<QLabel>(w, "maxErrorUnitLabel")->text(), QStringLiteral("mm"));
        // A depth of 0.1, below the stored 0.125 bound, pulls the bound down to 0.1 and caps its
        // maximum there.
        child<QDoubleSpinBox>(w, "reliefDepthSpin")->setValue(0.1);
        QCOMPARE(maxError->value(), 0.1);
        QCOMPARE(maxError->maximum(), 0.1);
        // The bound's unit label follows the unit combo, from "mm" to "inch".
        child<QComboBox>(w, "unitCombo")->setCurrentIndex(1);
        QCOMPARE(child<QLabel>(w, "maxErrorUnitLabel")->text(), QStringLiteral("inch"));
        // Unchecking watertight greys simplify out but keeps it checked, so the choice returns
        // with watertight.
        child<QCheckBox>(w, "watertightCheck")->setChecked(false);
        QVERIFY(simplify->isChecked() && !simplify->isEnabled());
        QVERIFY(greyedAsTheRulesSay());
        child<QCheckBox>(w, "watertightCheck")->setChecked(true);
        QVERIFY(simplify->isEnabled());
        QVERIFY(greyedAsTheRulesSay());
    }

    // One malformed integer must not stop the rest of the settings.
    void malformedIntegerTakesItsDefaultAndLoadingGoesOn()
    {
        // "seven" and "6OO" (letters, not zeros) are not integers; the valid keys beside them must
        // still load. Datei0 holds the oldest entry, so the list reads b before a.
        seed({{"Stellen", "seven"}, {"FensterBreite", "6OO"}, {"FensterHoehe", "640"},
              {"Breite", "75"}, {"Einheit", "1"}, {"Typ3D", "2"}, {"Datei0", "/pictures/a.bmp"},
              {"Datei1", "/pictures/b.bmp"}});
        MainWindow w;
        w.show();
        // The malformed decimals fall back to 4.
        QCOMPARE(w.document().settings().dimensions.decimals, 4);
        // The malformed width falls back to 533, while the valid height of 640 is kept.
        QCOMPARE(w.width(), 533);
        QCOMPARE(w.height(), 640);
        QCOMPARE(w.document().settings().dimensions.width, 75.0);
        QCOMPARE(w.document().settings().unit, LengthUnit::Inch);
        // The old number "2" still selects filter index 2.
        QCOMPARE(w.saveDialogFilterIndex(), 2);
        QCOMPARE(w.recentFiles(), (QStringList{"/pictures/b.bmp", "/pictures/a.bmp"}));
    }

    // A number stored by the filter's row, as earlier releases kept it,
    // opens the dialog on the same filter; once the window closes the store
    // holds the format's name in its place.
    void storedFilterNumberIsReadAsItsFormat_data()
    {
        // Numbers 1 to 6 are the rows of the old filter order, in which "All" is 4. Unknown, zero
        // and non-numeric values all fall back to IGES.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::newRow("IGES") << "1" << "IGES" << "iges";
        QTest::newRow("STL ASCII") << "2" << "STL ASCII" << "stl-ascii";
        QTest::newRow("STL binary") << "3" << "STL Binary" << "stl-binary";
        QTest::newRow("All of the first release") << "4" << "All" << "all";
        QTest::newRow("3MF") << "5" << "3MF" << "3mf";
        QTest::newRow("OBJ") << "6" << "OBJ" << "obj";
        QTest::newRow("unknown number") << "7" << "IGES" << "iges";
        QTest::newRow("zero") << "0" << "IGES" << "iges";
        QTest::newRow("no number") << "binary" << "IGES" << "iges";
    }

    void storedFilterNumberIsReadAsItsFormat()
    {
        QFETCH(QString, number);
        QFETCH(QString, filter);
        QFETCH(QString, name);
        // Only the old number key is seeded, so the window must read it without any name beside
        // it.
        seed({{"Typ3D", number}});
        {
            MainWindow w;
            w.show();
            const QStringList filters = saveDialogFilters();
            const int index = w.saveDialogFilterIndex();
            // The filter index is 1-based into saveDialogFilters().
            QVERIFY(index >= 1 && index <= filters.size());
            QVERIFY2(filters.at(index - 1).startsWith(filter), qPrintable(filters.at(index - 1)));
            w.close();
        }
        // After close, the store holds the format's name under the new key and the old numeric key
        // is gone.
        QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
        QCOMPARE(store.value("Format3D").toString(), name);
        QVERIFY(!store.contains("Typ3D"));
    }

    // Every filter the dialog offers is kept by name across a restart.
    void everySaveFilterSurvivesARestartByName()
    {
        // The names come out in the dialog's current order, where "all" is last.
        const QStringList filters = saveDialogFilters();
        QStringList names;
        for (int index = 1; index <= filters.size(); ++index) {
            // Cleared each round, so only this round's index is in the store.
            clearSettings();
            {
                MainWindow w;
                w.show();
                w.setSaveDialogFilterIndex(index);
                w.close();
            }
            const QString name = stored("Format3D");
            QVERIFY2(!name.isEmpty(), qPrintable(filters.at(index - 1)));
            names << name;
            MainWindow w;
            w.show();
            // The second window, inside the same round, must open on the index that was just
            // stored by name.
            QCOMPARE(w.saveDialogFilterIndex(), index);
        }
        QCOMPARE(names, (QStringList{"iges", "stl-ascii", "stl-binary", "3mf", "obj", "all"}));
    }

    // A name that names no filter opens the dialog on IGES, as an unreadable
    // number does; the name wins over a number stored beside it.
    void storedFilterNamesAreRead_data()
    {
        // Names match regardless of letter case ("STL-Binary", "ALL"). A known name wins over a
        // number beside it, and an unknown name gives IGES even when a valid number is present.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("filter");
        QTest::newRow("obj") << "obj" << "" << "OBJ";
        QTest::newRow("other letter case") << "STL-Binary" << "" << "STL Binary";
        QTest::newRow("all") << "ALL" << "" << "All";
        QTest::newRow("name wins over number") << "3mf" << "2" << "3MF";
        QTest::newRow("unknown name") << "step" << "" << "IGES";
        QTest::newRow("unknown name, number beside it") << "step" << "3" << "IGES";
        QTest::newRow("empty name") << "" << "" << "IGES";
        QTest::newRow("number as name") << "3" << "" << "IGES";
    }

    void storedFilterNamesAreRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, number);
        QFETCH(QString, filter);
        QMap<QString, QString> values{{"Format3D", name}};
        // The number key is only written when the row has one, so in other rows it is absent
        // rather than empty.
        if (!number.isEmpty())
            values.insert("Typ3D", number);
        seed(values);
        MainWindow w;
        w.show();
        const QStringList filters = saveDialogFilters();
        const int index = w.saveDialogFilterIndex();
        QVERIFY(index >= 1 && index <= filters.size());
        QVERIFY2(filters.at(index - 1).startsWith(filter), qPrintable(filters.at(index - 1)));
    }

    // Each value must print without trailing zeros and parse back to itself.
    void floatTexts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("50") << 50.0 << "50";
        QTest::newRow("0.01") << 0.01 << "0.01";
        QTest::newRow("2.5") << 2.5 << "2.5";
        QTest::newRow("9999.99") << 9999.99 << "9999.99";
    }

    void floatTexts()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // Under a German locale the texts still use a dot, so a store written under one locale
        // reads the same under another; init() resets the locale afterwards.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(floatText(value), text);
        double back = 0;
        QVERIFY(parseFloat(text, &back));
        QCOMPARE(back, value);
    }

    void maximisedWindowKeepsItsNormalPlace()
    {
        // Top 50 and left 40 correspond to the position (40, 50).
        seed({{"FensterBreite", "600"}, {"FensterHoehe", "620"}, {"FensterOben", "50"}, {"FensterLinks", "40"}});
        {
            MainWindow w;
            w.show();
            QCOMPARE(w.geometry().size(), QSize(600, 620));
            w.showMaximized();
            QVERIFY(w.isMaximized());
            w.close();
        }
        // While maximised, the store keeps the flag and the normal size and place, not the
        // maximised size.
        QCOMPARE(stored("FensterMax"), QStringLiteral("1"));
        QCOMPARE(stored("FensterBreite"), QStringLiteral("600"));
        QCOMPARE(stored("FensterHoehe"), QStringLiteral("620"));
        QCOMPARE(stored("FensterOben"), QStringLiteral("50"));
        QCOMPARE(stored("FensterLinks"), QStringLiteral("40"));

        MainWindow w;
        w.show();
        QVERIFY(w.isMaximized());
        // Leaving the maximised state returns the window to the stored normal size and place.
        w.showNormal();
        QCOMPARE(w.size(), QSize(600, 620));
        QCOMPARE(w.pos(), QPoint(40, 50));
    }

    // A place from a hand-edited store or a larger screen: the window opens
    // on the available screen, and that place is what is saved back.
    void impossiblePlacesAreFittedOntoTheScreen_data()
    {
        // Columns in store order: width, height, top, left. Rows cover a size larger than any
        // screen, a place beyond it, and a window hanging off the left edge.
        QTest::addColumn<QStringList>("place");  // width, height, top, left
        QTest::newRow("huge, far up and left") << QStringList{"32767", "32767", "-32767", "-32767"};
        QTest::newRow("far down and right") << QStringList{"500", "400", "30000", "30000"};
        QTest::newRow("partly off the left edge") << QStringList{"500", "400", "20", "-300"};
    }

    void impossiblePlacesAreFittedOntoTheScreen()
    {
        QFETCH(QStringList, place);
        seed({{"FensterBreite", place[0]}, {"FensterHoehe", place[1]}, {"FensterOben", place[2]},
              {"FensterLinks", place[3]}});
        // The fitting is checked against the primary screen's available area.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect allowed;
        QSize frame;
        {
            MainWindow w;
            w.show();
            // Past the screen's right or bottom edge only as far as the
            // window's own controls need.
            frame = w.frameGeometry().size() - w.size();
            // The window may pass the screen only when its least size is larger than the screen.
            // For a 1024x768 screen and a least size of 600x800, the allowed area is 1024x800 from
            // the screen's top left.
            const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize()) + frame;
            allowed = QRect(screen.topLeft(), screen.size().expandedTo(least));
            QVERIFY2(allowed.contains(w.frameGeometry()),
                     qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w.x()).arg(w.y()).arg(w.width()).arg(w.height())));
            // What fits is kept: only an impossible size shrinks.
            if (place[0].toInt() + frame.width() <= screen.width())
                QCOMPARE(w.width(), place[0].toInt());
            // Closing writes the fitted place, which is checked next.
            w.close();
        }
        // Stored: the frame's top left corner, the inside's size.
        const QRect saved(stored("FensterLinks").toInt(), stored("FensterOben").toInt(),
                          stored("FensterBreite").toInt() + frame.width(),
                          stored("FensterHoehe").toInt() + frame.height());
        QVERIFY(allowed.contains(saved));
    }

    // Slots past the tenth (an older or hand-edited store) go when the list
    // is saved; other keys stay.
    void staleRecentFileSlotsAreRemoved()
    {
        // Datei10, Datei11 and Datei25 lie past the ten slots; Dateiname shares the prefix but is
        // not a slot and must survive.
        seed({{"Datei0", path(0)}, {"Datei10", path(10)}, {"Datei11", path(11)}, {"Datei25", path(25)},
              {"Dateiname", QStringLiteral("kept")}});
        {
            MainWindow w;
            w.show();
            // The list becomes p1 then p0, saved oldest first: Datei0 is p0 and Datei1 is p1.
            w.addRecentFile(path(1));
            w.close();
        }
        QCOMPARE(stored("Datei0"), path(0));
        QCOMPARE(stored("Datei1"), path(1));
        // Collects every key with the slot prefix, so any leftover slot would show in the
        // comparison.
        QStringList recentKeys;
        for (const QString& key : store().childKeys())
            if (key.startsWith(QStringLiteral("Datei")))
                recentKeys << key;
        recentKeys.sort();
        QCOMPARE(recentKeys, (QStringList{"Datei0", "Datei1", "Dateiname"}));
    }

    void sameFileMovesToTheTopAndCaseCounts()
    {
        MainWindow w;
        w.show();
        w.addRecentFile(path(1));
        w.addRecentFile(path(2));
        // Adding p1 again moves it to the top instead of adding a second copy.
        w.addRecentFile(path(1));
        QCOMPARE(w.recentFiles(), (QStringList{path(1), path(2)}));
        // Paths differ by case, so the upper-case path is a new entry.
        w.addRecentFile(path(1).toUpper());
        QCOMPARE(w.recentFiles(), (QStringList{path(1).toUpper(), path(1), path(2)}));
        // Surrounding whitespace is trimmed before matching, so this is p2 and it moves to the
        // top.
        w.addRecentFile(QStringLiteral("  \t") + path(2) + QStringLiteral(" \n"));
        QCOMPARE(w.recentFiles(), (QStringList{path(2), path(1).toUpper(), path(1)}));
        // A blank path adds nothing: three actions stay, and none is an "empty" placeholder.
        w.addRecentFile(QStringLiteral("   "));
        QCOMPARE(child<QMenu>(w, "recentMenu")->actions().size(), 3);
        for (const QAction* entry : child<QMenu>(w, "recentMenu")->actions())
            QVERIFY(entry->isEnabled() && entry->text() != QStringLiteral("empty"));
        // A path with an ampersand keeps it; the menu shows it as it is.
        w.addRecentFile(QStringLiteral("/pictures/salt & pepper.bmp"));
        QCOMPARE(w.recentFiles().first(), QStringLiteral("/pictures/salt & pepper.bmp"));
        // Qt reads a single & in action text as a shortcut marker, so the menu doubles it to show
        // the path as written.
        QCOMPARE(child<QMenu>(w, "recentMenu")->actions().first()->text(), QStringLiteral("/pictures/salt && pepper.bmp"));
    }

    void eleventhPicturePushesTheOldestOut()
    {
        QStringList expected;
        {
            MainWindow w;
            w.show();
            // Eleven additions with ten slots: p0 falls out.
            for (int i = 0; i < 11; ++i)
                w.addRecentFile(path(i));
            for (int i = 10; i >= 1; --i)
                expected << path(i);
            QCOMPARE(w.recentFiles(), expected);
            w.close();
        }
        // Slots run oldest first: Datei0 holds the oldest kept entry, p1, and Datei9 the newest,
        // p10.
        QCOMPARE(stored("Datei0"), path(1));
        QCOMPARE(stored("Datei9"), path(10));
        MainWindow w;
        w.show();
        QCOMPARE(w.recentFiles(), expected);
        // The recent menu stays disabled after a start until the file menu is about to show.
        QVERIFY(!child<QMenu>(w, "recentMenu")->menuAction()->isEnabled());
    }

    void fileMenuEnablesReopenWhenTheStoreHasEntries_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("entries stored") << true;
        QTest::newRow("none stored") << false;
    }

    void fileMenuEnablesReopenWhenTheStoreHasEntries()
    {
        QFETCH(bool, stored);
        if (stored)
            seed({{"Datei0", path(0)}});
        MainWindow w;
        w.show();
        // Disabled at first, even when the store has entries.
        QVERIFY(!child<QMenu>(w, "recentMenu")->menuAction()->isEnabled());
        // Emitting aboutToShow does what opening the File menu does, which is when the menu's
        // state is set from the store.
        emit child<QMenu>(w, "fileMenu")->aboutToShow();
        QCOMPARE(child<QMenu>(w, "recentMenu")->menuAction()->isEnabled(), stored);
    }

    void missingFileEntryIsRemovedOnlyOnYes()
    {
        QTemporaryDir dir;
        // A real 4x3 picture, so loading it can be checked through the width readout.
        const QString present = writeBmp(dir, "here.bmp", grayPicture(4, 3, [](int x, int) { return x * 50; }));
        const QString missing = dir.filePath("gone.bmp");
        {
            FakeDialogs dialogs;
            MainWindow w;
            w.setUserDialogs(&dialogs);
            w.show();
            w.addRecentFile(missing);
            // The present file is added last, so it is the first action and the missing file is
            // the second.
            w.addRecentFile(present);
            // The first answer leaves the entry in the list.
            child<QMenu>(w, "recentMenu")->actions().at(1)->trigger();
            QCOMPARE(dialogs.questions, QStringList{QStringLiteral("File not found: The file %1 no longer exists. Remove it from the list?").arg(missing)});
            QCOMPARE(w.recentFiles(), (QStringList{present, missing}));
            dialogs.yes = true;
            // Answered yes, the missing entry is removed after a second question.
            child<QMenu>(w, "recentMenu")->actions().at(1)->trigger();
            QCOMPARE(dialogs.questions.size(), 2);
            QCOMPARE(w.recentFiles(), QStringList{present});
            // Choosing an existing entry loads it.
            child<QMenu>(w, "recentMenu")->actions().at(0)->trigger();
            // The file name and the width readout show that the picture really loaded.
            QCOMPARE(w.document().fileName(), present);
            QCOMPARE(w.readout(MainWindow::Readout::PictureWidth), QStringLiteral("4"));
            w.close();
        }
        // After close, only the present file is in the store; the removed entry's slot is gone.
        QCOMPARE(stored("Datei0"), present);
        QVERIFY(!store().contains("Datei1"));
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
