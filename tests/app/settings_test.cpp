// Settings kept across runs: round trips, text forms, a maximised window, a
// change of locale, malformed values, and the recent-file list.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>

#include "app/form_haupt.h"
#include "app/settings_values.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

namespace {

QSettings Store() { return QSettings(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE")); }

QString Stored(const QString& name)
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    return store.value(name).toString();
}

void Seed(const QMap<QString, QString>& values)
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    for (auto it = values.begin(); it != values.end(); ++it)
        store.setValue(it.key(), it.value());
    store.sync();
}

QString Path(int i) { return QStringLiteral("/pictures/p%1.bmp").arg(i); }

}  // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ClearSettings();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void everyValueSurvivesARestart()
    {
        {
            TFormHaupt w;
            w.show();
            w.CheckBoxWuerfel->setChecked(false);
            w.CheckBoxErhaben->setChecked(true);
            w.CheckBoxOptimieren->setChecked(true);
            QTest::mouseClick(w.SpeedButtonSchwarzDuenn, Qt::LeftButton);
            w.SpinEditNachkommastellen->setValue(7);
            w.SpinEditTiefe3D->setValue(2.25);
            w.SpinEditGesamtTiefe3D->setValue(12.5);
            w.SpinEditBreite3D->setValue(123.45);
            w.SpinEditRandBreite->setValue(0);
            w.CheckBoxTransparent->setChecked(true);
            w.ComboBoxUnit->setCurrentIndex(1);
            w.SetSaveDialogFilterIndex(3);
            w.resize(700, 650);
            w.move(50, 60);
            w.close();
        }
        QCOMPARE(Stored("Wuerfel"), QStringLiteral("0"));
        QCOMPARE(Stored("Erhaben"), QStringLiteral("1"));
        QCOMPARE(Stored("SchwarzDick"), QStringLiteral("0"));
        QCOMPARE(Stored("Breite"), QStringLiteral("123.45"));
        QCOMPARE(Stored("Rand"), QStringLiteral("0"));
        QCOMPARE(Stored("Stellen"), QStringLiteral("7"));
        QCOMPARE(Stored("FensterMax"), QStringLiteral("0"));

        TFormHaupt w;
        w.show();
        QVERIFY(!w.CheckBoxWuerfel->isChecked());
        QVERIFY(w.CheckBoxErhaben->isChecked());
        QVERIFY(w.CheckBoxOptimieren->isChecked());
        QVERIFY(!w.SpeedButtonSchwarzDick->isChecked());
        QVERIFY(w.SpeedButtonSchwarzDuenn->isChecked());
        QCOMPARE(w.SpinEditNachkommastellen->value(), 7);
        QCOMPARE(w.SpinEditTiefe3D->value(), 2.25);
        QCOMPARE(w.SpinEditGesamtTiefe3D->value(), 12.5);
        QCOMPARE(w.SpinEditBreite3D->value(), 123.45);
        QCOMPARE(w.SpinEditRandBreite->value(), 0.0);
        QVERIFY(w.CheckBoxTransparent->isChecked());
        QCOMPARE(w.ComboBoxUnit->currentIndex(), 1);
        QCOMPARE(w.LabelUnitResXY->text(), QStringLiteral("inch"));
        QCOMPARE(w.SaveDialogFilterIndex(), 3);
        QCOMPARE(w.size(), QSize(700, 650));
        QCOMPARE(w.pos(), QPoint(50, 60));
        // Dark low, embossed, no box: the drawing follows the restored options.
        QVERIFY(!w.Image2a->isHidden());
        QVERIFY(w.Image1->isHidden());
    }

    void storedTextsAreRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("bool 0") << "Wuerfel" << "0" << 0.0;
        QTest::newRow("bool begins with 1") << "Erhaben" << "1yes" << 1.0;
        QTest::newRow("bool other text is false") << "Optimiert" << "true" << 0.0;
        QTest::newRow("dark low") << "SchwarzDick" << "0" << 0.0;
        QTest::newRow("float with point") << "Breite" << "12.5" << 12.5;
        QTest::newRow("float with decimal comma") << "Breite" << "12,5" << 12.5;
        QTest::newRow("float not a number") << "Breite" << "zwölf" << 50.0;
        QTest::newRow("float nan") << "Tiefe" << "nan" << 3.0;
        QTest::newRow("float out of range is bounded") << "Rand" << "250" << 99.0;
        QTest::newRow("int") << "Stellen" << "6" << 6.0;
        QTest::newRow("int malformed") << "Stellen" << "6x" << 4.0;
        QTest::newRow("unit malformed") << "Einheit" << "inch" << 0.0;
    }

    void storedTextsAreRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(double, expected);
        Seed({{name, text}});
        TFormHaupt w;
        w.show();
        const QMap<QString, std::function<double()>> read{
            {"Wuerfel", [&] { return double(w.CheckBoxWuerfel->isChecked()); }},
            {"Erhaben", [&] { return double(w.CheckBoxErhaben->isChecked()); }},
            {"Optimiert", [&] { return double(w.CheckBoxOptimieren->isChecked()); }},
            {"SchwarzDick", [&] { return double(w.SpeedButtonSchwarzDick->isChecked() && !w.SpeedButtonSchwarzDuenn->isChecked()); }},
            {"Breite", [&] { return w.SpinEditBreite3D->value(); }},
            {"Tiefe", [&] { return w.SpinEditTiefe3D->value(); }},
            {"Rand", [&] { return w.SpinEditRandBreite->value(); }},
            {"Stellen", [&] { return double(w.SpinEditNachkommastellen->value()); }},
            {"Einheit", [&] { return double(w.ComboBoxUnit->currentIndex()); }}};
        QCOMPARE(read.value(name)(), expected);
    }

    // One malformed integer must not stop the rest of the settings.
    void malformedIntegerTakesItsDefaultAndLoadingGoesOn()
    {
        Seed({{"Stellen", "seven"}, {"FensterBreite", "6OO"}, {"FensterHoehe", "640"},
              {"Breite", "75"}, {"Einheit", "1"}, {"Typ3D", "2"}, {"Datei0", "/pictures/a.bmp"},
              {"Datei1", "/pictures/b.bmp"}});
        TFormHaupt w;
        w.show();
        QCOMPARE(w.SpinEditNachkommastellen->value(), 4);
        QCOMPARE(w.width(), 533);
        QCOMPARE(w.height(), 640);
        QCOMPARE(w.SpinEditBreite3D->value(), 75.0);
        QCOMPARE(w.ComboBoxUnit->currentIndex(), 1);
        QCOMPARE(w.SaveDialogFilterIndex(), 2);
        QCOMPARE(w.RecentFiles(), (QStringList{"/pictures/b.bmp", "/pictures/a.bmp"}));
    }

    void floatsSurviveALocaleChange()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            TFormHaupt w;
            w.show();
            w.SpinEditBreite3D->setValue(12.5);
            w.SpinEditTiefe3D->setValue(0.75);
            w.close();
        }
        QCOMPARE(Stored("Breite"), QStringLiteral("12.5"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TFormHaupt w;
        w.show();
        QCOMPARE(w.SpinEditBreite3D->value(), 12.5);
        QCOMPARE(w.SpinEditTiefe3D->value(), 0.75);
    }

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
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(FloatText(value), text);
        double back = 0;
        QVERIFY(ParseFloat(text, &back));
        QCOMPARE(back, value);
    }

    void maximisedWindowKeepsItsNormalPlace()
    {
        Seed({{"FensterBreite", "600"}, {"FensterHoehe", "620"}, {"FensterOben", "50"}, {"FensterLinks", "40"}});
        {
            TFormHaupt w;
            w.show();
            QCOMPARE(w.geometry().size(), QSize(600, 620));
            w.showMaximized();
            QVERIFY(w.isMaximized());
            w.close();
        }
        QCOMPARE(Stored("FensterMax"), QStringLiteral("1"));
        QCOMPARE(Stored("FensterBreite"), QStringLiteral("600"));
        QCOMPARE(Stored("FensterHoehe"), QStringLiteral("620"));
        QCOMPARE(Stored("FensterOben"), QStringLiteral("50"));
        QCOMPARE(Stored("FensterLinks"), QStringLiteral("40"));

        TFormHaupt w;
        w.show();
        QVERIFY(w.isMaximized());
        w.showNormal();
        QCOMPARE(w.size(), QSize(600, 620));
        QCOMPARE(w.pos(), QPoint(40, 50));
    }

    void sameFileMovesToTheTopAndCaseCounts()
    {
        TFormHaupt w;
        w.show();
        w.AddRecentFile(Path(1), w.Neuffnen1);
        w.AddRecentFile(Path(2), w.Neuffnen1);
        w.AddRecentFile(Path(1), w.Neuffnen1);
        QCOMPARE(w.RecentFiles(), (QStringList{Path(1), Path(2)}));
        w.AddRecentFile(Path(1).toUpper(), w.Neuffnen1);
        QCOMPARE(w.RecentFiles(), (QStringList{Path(1).toUpper(), Path(1), Path(2)}));
        w.AddRecentFile(QStringLiteral("  \t") + Path(2) + QStringLiteral(" \n"), w.Neuffnen1);
        QCOMPARE(w.RecentFiles(), (QStringList{Path(2), Path(1).toUpper(), Path(1)}));
        w.AddRecentFile(QStringLiteral("   "), w.Neuffnen1);
        QCOMPARE(w.Neuffnen1->actions().size(), 3);
        QVERIFY(!w.Neuffnen1->actions().contains(w.leer1) || w.leer1 == nullptr);
        // A path with an ampersand keeps it; the menu shows it as it is.
        w.AddRecentFile(QStringLiteral("/pictures/salt & pepper.bmp"), w.Neuffnen1);
        QCOMPARE(w.RecentFiles().first(), QStringLiteral("/pictures/salt & pepper.bmp"));
        QCOMPARE(w.Neuffnen1->actions().first()->text(), QStringLiteral("/pictures/salt && pepper.bmp"));
    }

    void eleventhPicturePushesTheOldestOut()
    {
        QStringList expected;
        {
            TFormHaupt w;
            w.show();
            for (int i = 0; i < 11; ++i)
                w.AddRecentFile(Path(i), w.Neuffnen1);
            for (int i = 10; i >= 1; --i)
                expected << Path(i);
            QCOMPARE(w.RecentFiles(), expected);
            w.close();
        }
        QCOMPARE(Stored("Datei0"), Path(1));
        QCOMPARE(Stored("Datei9"), Path(10));
        TFormHaupt w;
        w.show();
        QCOMPARE(w.RecentFiles(), expected);
        QVERIFY(!w.Neuffnen1->menuAction()->isEnabled());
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
            Seed({{"Datei0", Path(0)}});
        TFormHaupt w;
        w.show();
        QVERIFY(!w.Neuffnen1->menuAction()->isEnabled());
        w.Datei1Click();
        QCOMPARE(w.Neuffnen1->menuAction()->isEnabled(), stored);
    }

    void missingFileEntryIsRemovedOnlyOnYes()
    {
        QTemporaryDir dir;
        const QString present = WriteBmp(dir, "here.bmp", GrayPicture(4, 3, [](int x, int) { return x * 50; }));
        const QString missing = dir.filePath("gone.bmp");
        {
            TFormHaupt w;
            w.show();
            w.AddRecentFile(missing, w.Neuffnen1);
            w.AddRecentFile(present, w.Neuffnen1);
            QAction* gone = w.Neuffnen1->actions().at(1);
            {
                MessageBoxAnswer answer(QMessageBox::No);
                gone->trigger();
                QCOMPARE(answer.seen, 1);
                QCOMPARE(answer.title, QStringLiteral("File not found"));
                QCOMPARE(answer.text, QStringLiteral("Delete %1 item?").arg(missing));
            }
            QCOMPARE(w.RecentFiles(), (QStringList{present, missing}));
            {
                MessageBoxAnswer answer(QMessageBox::Yes);
                gone->trigger();
                QCOMPARE(answer.seen, 1);
            }
            QCOMPARE(w.RecentFiles(), QStringList{present});
            // Choosing an existing entry loads it.
            w.Neuffnen1->actions().at(0)->trigger();
            QCOMPARE(w.PictureFileName(), present);
            QCOMPARE(w.LabelBreite->text(), QStringLiteral("4"));
            w.close();
        }
        QCOMPARE(Stored("Datei0"), present);
        QVERIFY(!Store().contains("Datei1"));
    }
};

QTEST_MAIN(SettingsTest)
#include "settings_test.moc"
