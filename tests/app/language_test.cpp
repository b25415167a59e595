// Choosing the catalogue from the command line or LANG, and the German
// catalogue reaching every window.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTranslator>

#include "app/form_haupt.h"
#include "app/language.h"
#include "app/save_dialog.h"
#include "app/saved_status.h"
#include "app_test_support.h"
#include "dialogs/about_box.h"
#include "dialogs/fortschritt_dlg.h"
#include "dialogs/tips_window.h"

using namespace korvante;

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void chooseLanguage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--lang") << QStringList{"korvante", "--lang", "de"} << QByteArray("fr_FR.UTF-8") << "de";
        QTest::newRow("-l") << QStringList{"korvante", "-l", "de"} << QByteArray() << "de";
        QTest::newRow("--lang=") << QStringList{"korvante", "--lang=de_AT"} << QByteArray() << "de_AT";
        QTest::newRow("LANG") << QStringList{"korvante"} << QByteArray("de_DE.UTF-8") << "de_DE";
        QTest::newRow("LANG with modifier") << QStringList{"korvante"} << QByteArray("de_DE@euro") << "de_DE";
        QTest::newRow("C") << QStringList{"korvante"} << QByteArray("C.UTF-8") << "";
        QTest::newRow("nothing") << QStringList{"korvante"} << QByteArray() << "";
        QTest::newRow("option without value") << QStringList{"korvante", "--lang"} << QByteArray("de") << "de";
    }

    void chooseLanguage()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, lang);
        QFETCH(QString, expected);
        QCOMPARE(ChooseLanguage(args, lang), expected);
    }

    void catalogueIsFoundBesideTheProgramOrInItsShareFolder()
    {
        const QStringList folders = CatalogueFolders("/opt/korvante/bin");
        QVERIFY(folders.contains("/opt/korvante/bin/languages"));
        QVERIFY(folders.contains("/opt/korvante/bin/locale"));
        QVERIFY(folders.contains("/opt/korvante/bin/../share/korvante/languages"));
        QVERIFY(QFile::exists(QStringLiteral(KORVANTE_LANGUAGES_DIR "/korvante_de.qm")));
    }

    void unknownLanguageKeepsEnglish()
    {
        QVERIFY(!InstallTranslation(*QCoreApplication::instance(), "xx", {KORVANTE_LANGUAGES_DIR}));
        TFormHaupt w;
        QCOMPARE(w.Datei1->title(), QStringLiteral("&File"));
    }

    // Last: the catalogue stays installed for the rest of the program.
    void germanCatalogueTranslatesTheWindows()
    {
        QVERIFY(InstallTranslation(*QCoreApplication::instance(), "de_DE",
                                   {"/nonexistent", KORVANTE_LANGUAGES_DIR}));
        TFormHaupt w;
        QCOMPARE(w.windowTitle(), QStringLiteral("KORVANTE - 2D-nach-3D-Konverter"));
        QCOMPARE(w.Datei1->title(), QStringLiteral("&Datei"));
        QCOMPARE(w.Speichern1->text(), QStringLiteral("Berechnen&&&Speichern..."));
        QCOMPARE(w.CheckBoxWuerfel->text(), QStringLiteral("Würfel"));
        QCOMPARE(w.GroupBox3->title(), QStringLiteral("3D-Abmessungen"));
        QCOMPARE(w.LabelHinweisRandFarbe->text(), QStringLiteral("Randfarbe setzen!"));
        QCOMPARE(w.Label24->text(), QStringLiteral("Graustufen"));
        QCOMPARE(w.StatusText(), QStringLiteral("Wandelt 2D-Bilder anhand der Helligkeit in 3D-Flächen um"));

        TFormHinweise tips;
        QVERIFY(tips.RichEdit1->toPlainText().startsWith(QStringLiteral("Funktion:\n")));
        TAboutBox about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Info"));
        QVERIFY(about.Comments->text().contains(QStringLiteral("Helligkeit")));

        // What a save and its progress show. The format prefix stays English.
        TFortschrittDlg progress;
        QCOMPARE(progress.windowTitle(), QStringLiteral("Verarbeitung"));
        QCOMPARE(progress.CancelBtn->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(progress.LabelFortschritt->text(), QStringLiteral("Berechnete Zeilen: 0"));
        TRowProgress row;
        row.RowsDone = 1;
        row.RowsTotal = 2;
        row.CellsDone = 3;
        row.CellsTotal = 6;
        row.ElapsedSeconds = 65;
        QCOMPARE(TFortschrittDlg::RowText(row),
                 QStringLiteral("Berechnete Zeilen: 1 von 2\r\nBerechnete Flächen: 3 von 6\r\nDauer: 1min 5s"));
        QCOMPARE(SavedStatusText(TOutputKind::okStlAscii, "/o/r.stl", 1, 4),
                 QStringLiteral("STL ASCII Datei /o/r.stl mit 1 Flächen gespeichert von 4 nicht opt. "
                                "Flächen = 75.0 % Einsparung"));
        QCOMPARE(SaveDialogFilters().constLast(), QStringLiteral("Alle (*.*)"));
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
