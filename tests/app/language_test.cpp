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

#include "app/main_window.h"
#include "app/language.h"
#include "app/save_dialog.h"
#include "app/saved_status.h"
#include "app_test_support.h"
#include "dialogs/about_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/tips_window.h"

using namespace korvante;
using korvante_test::child;

namespace {

// Every caption, value and button text of the window after loading a wide
// picture, which cannot be read in full where it is shown. The status line is
// left out: a long path may run past it by design.
QStringList clippedTexts(MainWindow& w)
{
    QTemporaryDir dir;
    korvante_test::clearSettings();
    w.show();
    w.loadPicture(korvante_test::writeBmp(dir, "wide.bmp", korvante_test::grayPicture(480, 160, [](int x, int y) {
        return (x * 3 + y) % 256;
    })));
    QCoreApplication::processEvents();
    QStringList clipped;
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->objectName() == QLatin1String("statusLabel"))
            continue;
        if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
            clipped << label->text();
    }
    for (QAbstractButton* button : w.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty() && button->sizeHint().width() > button->width())
            clipped << button->text();
    }
    for (QGroupBox* group : w.findChildren<QGroupBox*>()) {
        if (group->fontMetrics().horizontalAdvance(group->title()) > group->width())
            clipped << group->title();
    }
    return clipped;
}

}  // namespace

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
        QCOMPARE(korvante::chooseLanguage(args, lang), expected);
    }

    void catalogueIsFoundBesideTheProgramOrInItsShareFolder()
    {
        const QStringList folders = catalogueFolders("/opt/korvante/bin");
        QVERIFY(folders.contains("/opt/korvante/bin/languages"));
        QVERIFY(folders.contains("/opt/korvante/bin/locale"));
        QVERIFY(folders.contains("/opt/korvante/bin/../share/korvante/languages"));
        QVERIFY(QFile::exists(QStringLiteral(KORVANTE_LANGUAGES_DIR "/korvante_de.qm")));
    }

    void unknownLanguageKeepsEnglish()
    {
        QVERIFY(!installTranslation(*QCoreApplication::instance(), "xx", {KORVANTE_LANGUAGES_DIR}));
        MainWindow w;
        QCOMPARE(child<QMenu>(w, "fileMenu")->title(), QStringLiteral("&File"));
    }

    void englishCaptionsFit()
    {
        MainWindow w;
        QCOMPARE(clippedTexts(w), QStringList());
    }

    // Last: the catalogue stays installed for the rest of the program.
    void germanCatalogueTranslatesTheWindows()
    {
        QVERIFY(installTranslation(*QCoreApplication::instance(), "de_DE",
                                   {"/nonexistent", KORVANTE_LANGUAGES_DIR}));
        MainWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("KORVANTE - 2D-nach-3D-Konverter"));
        QCOMPARE(child<QMenu>(w, "fileMenu")->title(), QStringLiteral("&Datei"));
        QCOMPARE(child<QAction>(w, "saveAction")->text(), QStringLiteral("Berechnen&&&Speichern..."));
        QCOMPARE(child<QCheckBox>(w, "closedBoxCheck")->text(), QStringLiteral("Würfel"));
        QCOMPARE(child<QGroupBox>(w, "dimensionsGroup")->title(), QStringLiteral("3D-Abmessungen"));
        QCOMPARE(child<QLabel>(w, "edgeHintLabel")->text(), QStringLiteral("Randfarbe setzen!"));
        QCOMPARE(w.readout(MainWindow::Readout::GrayLevelsCaption), QStringLiteral("Graustufen"));
        QCOMPARE(w.statusText(), QStringLiteral("Wandelt 2D-Bilder anhand der Helligkeit in 3D-Flächen um"));

        TipsWindow tips;
        QVERIFY(tips.tipsText->toPlainText().startsWith(QStringLiteral("Funktion:\n")));
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QStringLiteral("Info"));
        QVERIFY(about.comments->text().contains(QStringLiteral("Helligkeit")));

        // What a save and its progress show. The format prefix stays English.
        ProgressDialog progress;
        QCOMPARE(progress.windowTitle(), QStringLiteral("Verarbeitung"));
        QCOMPARE(progress.abortButton->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(progress.progressLabel->text(), QStringLiteral("Berechnete Zeilen: 0"));
        RowProgress row;
        row.rowsDone = 1;
        row.rowsTotal = 2;
        row.cellsDone = 3;
        row.cellsTotal = 6;
        row.elapsedSeconds = 65;
        QCOMPARE(ProgressDialog::rowText(row),
                 QStringLiteral("Berechnete Zeilen: 1 von 2\r\nBerechnete Flächen: 3 von 6\r\nDauer: 1min 5s"));
        QCOMPARE(savedStatusText(FormatId::StlAscii, "/o/r.stl", 1, 4),
                 QStringLiteral("STL ASCII Datei /o/r.stl mit 1 Flächen gespeichert von 4 nicht opt. "
                                "Flächen = 75.0 % Einsparung"));
        QCOMPARE(saveDialogFilters().constLast(), QStringLiteral("Alle (*.*)"));

        QCOMPARE(clippedTexts(w), QStringList());
    }
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
