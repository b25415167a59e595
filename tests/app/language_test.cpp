// Choosing the catalogue from the command line or LANG, and the German
// catalogue reaching every window.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/error_text.h"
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
// picture, which cannot be read in full where it is shown; the status line
// wraps, so it is among them. Then the same with each resampling's field
// shown, the widest grid and the longest problem of a preparation, and
// whatever of the preparation's controls lies on another.
QStringList clippedTexts(MainWindow& w)
{
    // The folder lives until the function returns, so the written picture still exists when it is
    // loaded and measured.
    QTemporaryDir dir;
    // Cleared first so that values stored by an earlier test or run do not fill the fields whose
    // texts are measured.
    korvante_test::clearSettings();
    w.show();
    // A 480 x 160 picture, three times as wide as high, whose gray at (x, y) is (x * 3 + y) % 256;
    // at (100, 5) that is 305 % 256 = 49.
    w.loadPicture(korvante_test::writeBmp(dir, "wide.bmp", korvante_test::grayPicture(480, 160, [](int x, int y) {
        return (x * 3 + y) % 256;
    })));
    // Lets the window apply the loaded picture's texts and layout before they are measured.
    QCoreApplication::processEvents();
    QStringList clipped = korvante_test::textsThatDoNotFit(w);
    // Looked up once; its children are checked for overlap after each resampling is chosen, since
    // each shows a different field.
    const QWidget& preparation = *child<QWidget>(w, "preparationGroup");
    for (const Resampling resampling : {Resampling::Pitch, Resampling::LargestSide}) {
        w.document().setResampling(resampling);
        // A smoothing value with decimals, so its field holds a longer text while the layout is
        // checked.
        w.document().setSmoothSigma(12.5);
        QCoreApplication::processEvents();
        // Collects clipped texts of the whole window and overlapping children of the preparation
        // group for this resampling.
        clipped << korvante_test::textsThatDoNotFit(w) << korvante_test::overlappingChildren(preparation);
    }
    // With the longer side set to 65535, the 480 x 160 picture would become 65535 x (65535 * 160 /
    // 480) = 65535 x 21845, which the window is expected to refuse and report with those numbers.
    w.document().setMaxSide(65535);
    QCoreApplication::processEvents();
    // If the preparation did not fail, or the status does not name the size, a marker text is
    // added so the caller's comparison with an empty list fails and says why.
    if (w.document().preparedState() != PreparedState::Failed || !w.statusText().contains("65535 x 21845"))
        clipped << QStringLiteral("(no refusal shown)");
    // Measured again, now with the refusal's long text in the wrapping status line.
    clipped << korvante_test::textsThatDoNotFit(w);
    // Empty when every text fits and no child overlaps another.
    return clipped;
}

// The same for the About box and the progress dialog during a long pass,
// and whatever of them lies on something else.
QStringList clippedDialogTexts()
{
    QStringList clipped;
    AboutDialog about;
    about.show();
    QCoreApplication::processEvents();
    // The bottom panel's own children are checked for overlap as well as the dialog's.
    clipped << korvante_test::textsThatDoNotFit(about) << korvante_test::overlappingChildren(about)
            << korvante_test::overlappingChildren(*about.bottomPanel);

    ProgressDialog progress;
    // Large counts, so the progress labels have to hold long numbers.
    progress.beginPass(65535, 65535);
    // rows done and in all, cells done and in all, surfaces, seconds
    const RowProgress row{12345, 65534, 809017230, 4294705156, 0, 59 * 60 + 59};
    // The seconds are 59 * 60 + 59 = 3599, the longest time under an hour, and the cell counts
    // reach ten digits, so the labels get their widest lines.
    progress.rowDone(row);
    QCoreApplication::processEvents();
    clipped << korvante_test::textsThatDoNotFit(progress) << korvante_test::overlappingChildren(progress);
    return clipped;
}

// Writes content to path, replacing any file there; an empty array gives an empty file. A failed
// open or a short write stops the whole test run through qFatal.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
}

}  // namespace

// Slots run in the order they are declared: the English tests come before the German catalogue is
// installed, and every slot after that one runs with German texts.
class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // Shows that the command line wins over LANG, that "--lang=value" and "-l value" both work,
    // that LANG loses its encoding after the dot and a modifier after "@", that "C" or nothing
    // gives "", and that "--lang" with no value falls back to LANG.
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
        // Compares the language chosen from the arguments and the LANG value of each row.
        QCOMPARE(korvante::chooseLanguage(args, lang), expected);
    }

    // Numbers follow a language named on the command line, and the system
    // otherwise.
    void numbersFollowTheLanguageAskedFor_data()
    {
        QTest::addColumn<QStringList>("args");
        // "0,05" shows a comma decimal separator, "0.05" a point.
        QTest::addColumn<QString>("shown");  // 0.05 with two decimals, or "" for the system's
        QTest::newRow("--lang de") << QStringList{"korvante", "--lang", "de"} << "0,05";
        QTest::newRow("-l en_US") << QStringList{"korvante", "-l", "en_US"} << "0.05";
        QTest::newRow("--lang=de_AT") << QStringList{"korvante", "--lang=de_AT"} << "0,05";
        QTest::newRow("none") << QStringList{"korvante"} << "";
    }

    void numbersFollowTheLanguageAskedFor()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, shown);
        // Only the command line is passed in, so without a language there the result is empty and
        // the system's locale is left in charge.
        const std::optional<QLocale> locale = korvante::numberLocale(args);
        // A locale is expected exactly when the row names a language.
        QCOMPARE(locale.has_value(), !shown.isEmpty());
        if (locale)
            QCOMPARE(locale->toString(0.05, 'f', 2), shown);
    }

    void catalogueIsFoundBesideTheProgramOrInItsShareFolder()
    {
        // The candidate folders are built from the program's folder as given; the ".." in the
        // share path is kept, not resolved.
        const QStringList folders = catalogueFolders("/opt/korvante/bin");
        QVERIFY(folders.contains("/opt/korvante/bin/languages"));
        QVERIFY(folders.contains("/opt/korvante/bin/locale"));
        QVERIFY(folders.contains("/opt/korvante/bin/../share/korvante/languages"));
        // The macro names the build's catalogue folder, and the string literals join, so this
        // checks that the German catalogue was built where the next tests look.
        QVERIFY(QFile::exists(QStringLiteral(KORVANTE_LANGUAGES_DIR "/korvante_de.qm")));
    }

    void unknownLanguageKeepsEnglish()
    {
        // An unknown language reports failure and installs nothing, so a window made afterwards
        // keeps its English menu title.
        QVERIFY(!installTranslation(*QCoreApplication::instance(), "xx", {KORVANTE_LANGUAGES_DIR}));
        MainWindow w;
        QCOMPARE(child<QMenu>(w, "fileMenu")->title(), QStringLiteral("&File"));
    }

    void englishCaptionsFit()
    {
        MainWindow w;
        // Joined into one string, so a failure prints every clipped text in a single message.
        QCOMPARE(clippedTexts(w).join(" | "), QString());
        QCOMPARE(clippedDialogTexts(), QStringList());
    }

    // Last: the catalogue stays installed for the rest of the program.
    void germanCatalogueTranslatesTheWindows()
    {
        // A folder that does not exist is listed first; the catalogue is still found in the next
        // one.
        QVERIFY(installTranslation(*QCoreApplication::instance(), "de_DE",
                                   {"/nonexistent", KORVANTE_LANGUAGES_DIR}));
        // Made after the catalogue is installed, so its texts are built from it.
        MainWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("KORVANTE - 2D-nach-3D-Konverter"));
        QCOMPARE(child<QMenu>(w, "fileMenu")->title(), QStringLiteral("&Datei"));
        // In an action's text "&&" is a literal ampersand and "&S" marks S as the shortcut letter,
        // so the menu shows "Berechnen&Speichern...".
        QCOMPARE(child<QAction>(w, "saveAction")->text(), QStringLiteral("Berechnen&&&Speichern..."));
        // The format list is built in German too, from the format table.
        QCOMPARE(child<QAction>(w, "saveAction")->statusTip(),
                 "berechnet die 3D-Flächen und speichert sie als " + savedFormatList());
        // The list of formats is joined with the German word for "or".
        QVERIFY2(savedFormatList().contains(QStringLiteral(" oder ")), qPrintable(savedFormatList()));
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
        // Before any row is done the label shows a bare count of zero.
        QCOMPARE(progress.progressLabel->text(), QStringLiteral("Berechnete Zeilen: 0"));
        // rows done and in all, cells done and in all, surfaces, seconds
        const RowProgress row{1, 2, 3, 6, 0, 65};
        // 65 seconds are shown as "1min 5s", and the three lines are joined with "\r\n".
        QCOMPARE(ProgressDialog::rowText(row),
                 QStringLiteral("Berechnete Zeilen: 1 von 2\r\nBerechnete Flächen: 3 von 6\r\nDauer: 1min 5s"));
        // One surface saved of four unoptimized ones is a saving of 1 - 1/4 = 75.0 %, printed with
        // a point and one decimal.
        QCOMPARE(savedStatusText(FormatId::StlAscii, "/o/r.stl", 1, 4),
                 QStringLiteral("STL ASCII Datei /o/r.stl mit 1 Flächen gespeichert von 4 nicht opt. "
                                "Flächen = 75.0 % Einsparung"));
        // The last filter matches every file.
        QCOMPARE(saveDialogFilters().constLast(), QStringLiteral("Alle (*.*)"));

        // The same measurements as in the English test, now with the German texts in every window.
        QCOMPARE(clippedTexts(w).join(" | "), QString());
        QCOMPARE(clippedDialogTexts(), QStringList());
    }

    // The German catalogue is still installed. A picture that cannot be read
    // is reported in German, with the file's name.
    void pictureErrorsInGerman_data()
    {
        QTest::addColumn<QString>("name");
        // The content is written as the file's bytes; an empty array makes an empty file.
        QTest::addColumn<QByteArray>("content");  // "-" for no file at all
        QTest::addColumn<QString>("problem");
        QTest::newRow("text named .bmp") << "text.bmp" << QByteArray("just some words\n")
                                         << "die Datei ist weder ein BMP-, JPEG-, PNG- oder TIFF-Bild noch ein ESRI-ASCII-Raster";
        QTest::newRow("empty") << "empty.png" << QByteArray() << "die Datei ist leer";
        QTest::newRow("missing") << "gone.jpg" << QByteArray("-") << "die Datei existiert nicht";
    }

    void pictureErrorsInGerman()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        // For the "-" row nothing is written, so the path names a file that does not exist.
        if (content != "-")
            writeFile(path, content);
        // Collects the error texts instead of showing them.
        korvante_test::FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        QVERIFY(!w.loadPicture(path));
        // Exactly one error is expected: the path with the platform's separators, a colon, then
        // the German problem.
        QCOMPARE(dialogs.errors, QStringList{QDir::toNativeSeparators(path) + QStringLiteral(": ") + problem});
    }

    // The core's problems with their numbers and names in German, worded
    // from the id whatever the English text says.
    void coreProblemsInGerman_data()
    {
        // Kept as an int, so the column needs no registered type; it is cast back to ProblemId in
        // the test.
        QTest::addColumn<int>("problem");  // a ProblemId
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a number") << int(ProblemId::JpegStoppedAtLine) << QStringList{"17"}
                                  << "der JPEG-Decoder brach bei Zeile 17 ab";
        QTest::newRow("two numbers")
            << int(ProblemId::PictureTooLarge) << QStringList{"70000", "2"}
            << "ihre Größe von 70000 x 2 Pixeln ist zu groß (höchstens 65535 Pixel je Seite und "
               "1073741824 Pixel insgesamt)";
        // The library's own words are inserted as given; the "%2" inside them is not filled a
        // second time.
        QTest::newRow("a name and a library's words")
            << int(ProblemId::PictureDataUndecodable) << QStringList{"PNG", "bad %2 chunk"}
            << "die PNG-Daten können nicht entschlüsselt werden (bad %2 chunk)";
        QTest::newRow("IGES limit")
            << int(ProblemId::IgesTooManySurfaces) << QStringList{"5997001", "9999999"}
            << "das Relief hat zu viele Flächen für IGES (5997001 Flächen würden die 9999999 Zeilen "
               "überschreiten, die ein Abschnitt haben darf). Schalten Sie die Optimierung ein, nehmen "
               "Sie ein kleineres Bild oder speichern Sie als STL.";
        QTest::newRow("solid of a thin picture")
            << int(ProblemId::SolidPictureTooThin) << QStringList()
            << "ein Bild von einem Pixel Breite oder Höhe hat keine Fläche für einen wasserdichten Körper";
        QTest::newRow("solid without thickness")
            << int(ProblemId::SolidNoThicknessEngraved) << QStringList()
            << "der wasserdichte Körper hat unter dem tiefsten Punkt des Reliefs keine Dicke; setzen "
               "Sie die Gesamttiefe über die Relieftiefe";
        QTest::newRow("simplification's budget")
            << int(ProblemId::SimplifyBudgetTooSmall) << QStringList{"1204", "1000"}
            << "dieser Körper braucht mindestens 1204 Dreiecke, um seinen Rand zu behalten; ein Budget "
               "von 1000 Dreiecken ist zu klein";
        QTest::newRow("a mesh cut short")
            << int(ProblemId::MeshStlEndsEarly) << QStringList{"12", "40"}
            << "endet nach 12 seiner 40 Dreiecke";
        // The path is inserted once as a whole; its "%2" and "%1" stay as written.
        QTest::newRow("a path holding placeholders")
            << int(ProblemId::TargetIsThePicture) << QStringList{"/p/%2 und %1.png"}
            << "ist das Bild /p/%2 und %1.png; das Modell dorthin zu schreiben, würde es zerstören, "
               "wählen Sie einen anderen Namen";
        // The German prefix is followed by the core's English words unchanged.
        QTest::newRow("a mistake of the program")
            << int(ProblemId::ProgramMistake) << QStringList{"an IGES document is begun once"}
            << "Fehler im Programm: an IGES document is begun once";
    }

    void coreProblemsInGerman()
    {
        QFETCH(int, problem);
        QFETCH(QStringList, arguments);
        QFETCH(QString, shown);
        const auto id = static_cast<ProblemId>(problem);
        // The core takes its arguments as std::string, so each QString is converted.
        std::vector<std::string> parts;
        for (const QString& argument : arguments)
            parts.push_back(argument.toStdString());
        QCOMPARE(translatedProblem(id, parts), shown);

        // The same through an error the core raised, which also names its file.
        const Problem raised = arguments.size() == 2 ? Problem(id, parts[0], parts[1])
                               : arguments.size() == 1 ? Problem(id, parts[0])
                                                       : Problem(id);
        // Builds the problem with as many arguments as the row gives (none, one or two); the error
        // text puts the file's path and a colon before the same German wording.
        QCOMPARE(errorText(FormatLimitError(raised, "/o/r.igs")), "/o/r.igs: " + shown);
    }

    // Every problem the core can raise has a German wording in the catalogue
    // that shows the same numbers and names as the English one.
    void everyProblemHasAGermanTranslation()
    {
        // Loaded on its own, apart from the catalogue installed for the application, so this slot
        // does not depend on it.
        QTranslator german;
        QVERIFY(german.load(QStringLiteral(KORVANTE_LANGUAGES_DIR "/korvante_de.qm")));
        // Matches a percent sign and one digit 1 to 9; placeholders are compared as sets, so their
        // order and how often each appears do not matter.
        static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
        const auto placeholders = [](const QString& text) {
            QSet<QString> found;
            for (auto it = placeholder.globalMatch(text); it.hasNext();)
                found.insert(it.next().captured());
            return found;
        };
        QStringList missing;
        QStringList mismatched;
        // Each template's English text is looked up under the context "korvante::Problem"; an
        // empty result means the catalogue has no entry for it.
        for (const ProblemTemplate& t : problemTemplates()) {
            const QString english = QString::fromUtf8(t.english);
            const QString translation = german.translate("korvante::Problem", t.english);
            if (translation.isEmpty())
                missing << english;
            else if (placeholders(translation) != placeholders(english))
                mismatched << english + QStringLiteral(" -> ") + translation;
        }
        QCOMPARE(missing, QStringList());
        QCOMPARE(mismatched, QStringList());
        // Ties the length of the template table to the count of problem ids.
        QCOMPARE(problemTemplates().size(), kProblemCount);
    }

    void systemReasonStaysAsTheSystemGivesIt()
    {
        // The reason comes from the C library's strerror, decoded with the local 8-bit encoding;
        // only the words around it come from the catalogue.
        const FileError error(ProblemId::CannotCreateFile, "/o/r.stl", systemErrorOf(ENOENT));
        QCOMPARE(errorText(error),
                 QStringLiteral("/o/r.stl: die Datei kann nicht angelegt werden (%1)")
                     .arg(QString::fromLocal8Bit(std::strerror(ENOENT))));
    }
};

// Creates the application and runs every slot; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(LanguageTest)
#include "language_test.moc"
