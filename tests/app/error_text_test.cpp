// How the window words what went wrong and what a rule changed, without a
// window: an error of the core by its id and arguments, any other failure of
// a command, and the notes of the rules between the settings.
#include <QLocale>
#include <QTest>
#include <cerrno>
#include <new>
#include <stdexcept>

#include "app/error_text.h"
#include "app_test_support.h"

using namespace korvante;

class ErrorTextTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QLocale::setDefault(QLocale::c()); }

    void errorTextPutsTheFileProblemAndReasonTogether_data()
    {
        QTest::addColumn<int>("problem");  // a ProblemId
        QTest::addColumn<QString>("argument");  // none when empty
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("shown");
        QTest::newRow("full disk") << int(ProblemId::WriteError) << QString() << "/out/r.stl" << ENOSPC
                                   << "/out/r.stl: write error (No space left on device)";
        QTest::newRow("missing folder") << int(ProblemId::CannotCreateFile) << QString() << "/no/such/r.stl"
                                        << ENOENT
                                        << "/no/such/r.stl: cannot create the file (No such file or directory)";
        QTest::newRow("no system reason")
            << int(ProblemId::TargetIsNoRegularFile) << QString() << "/dev/null" << 0
            << "/dev/null: not a regular file; give the name of a file to write";
        QTest::newRow("no file") << int(ProblemId::IgesDateUnwritable) << "-1" << "" << 0
                                 << "the date -1 cannot be written into an IGES file";
    }

    void errorTextPutsTheFileProblemAndReasonTogether()
    {
        QFETCH(int, problem);
        QFETCH(QString, argument);
        QFETCH(QString, path);
        QFETCH(int, systemError);
        QFETCH(QString, shown);
        const auto id = static_cast<ProblemId>(problem);
        const FileError error(argument.isEmpty() ? Problem(id) : Problem(id, argument.toStdString()),
                              path.toStdString(), systemErrorOf(systemError));
        QCOMPARE(errorText(error), shown);
    }

    void aPictureErrorNamesThePictureOnce()
    {
        const ImageError error(ProblemId::FileIsEmpty, "/p/a.bmp");
        QCOMPARE(errorText(error), QStringLiteral("/p/a.bmp: the file is empty"));
    }

    // Whatever a command threw reaches the user as one sentence: an error of
    // the core by its id and arguments, lack of memory in the command's own
    // words, and anything else as its message after the file it concerns.
    void failureTextWordsWhateverACommandThrew_data()
    {
        QTest::addColumn<int>("kind");  // 0 bad_alloc, 1 FileError, 2 runtime_error
        QTest::addColumn<QString>("shownPath");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no memory") << 0 << "/out/r.stl" << "not enough memory for /out/r.stl";
        QTest::newRow("an error of the core names its own file")
            << 1 << "/elsewhere.stl" << "/out/r.stl: write error (No space left on device)";
        QTest::newRow("another failure after the file") << 2 << "/out/r.stl" << "/out/r.stl: disk on fire";
        QTest::newRow("another failure, no file") << 2 << "" << "disk on fire";
    }

    void failureTextWordsWhateverACommandThrew()
    {
        QFETCH(int, kind);
        QFETCH(QString, shownPath);
        QFETCH(QString, shown);
        std::exception_ptr failure;
        if (kind == 0)
            failure = std::make_exception_ptr(std::bad_alloc());
        else if (kind == 1)
            failure = std::make_exception_ptr(
                FileError(Problem(ProblemId::WriteError), "/out/r.stl", systemErrorOf(ENOSPC)));
        else
            failure = std::make_exception_ptr(std::runtime_error("disk on fire"));
        QCOMPARE(failureText(failure, shownPath, QStringLiteral("not enough memory for /out/r.stl")), shown);
    }

    // A note begins as a sentence and carries the value the field got in
    // the user's numbers.
    void aSettingsNoteIsASentenceWithTheValue_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("note");  // a SettingsNoteId
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("total depth") << "C" << int(SettingsNoteId::TotalDepthRaised) << 8.5
                                     << "The total depth is raised to 8.5, the relief depth, so that the base "
                                        "stays below the relief";
        QTest::newRow("decimal comma") << "de_DE" << int(SettingsNoteId::MaxErrorLowered) << 0.25
                                       << "The largest error is lowered to 0,25, the relief depth: no pixel "
                                          "centre can lie farther from the top";
        QTest::newRow("a note without a value")
            << "C" << int(SettingsNoteId::SimplifyNeedsSolid) << 0.0
            << "Simplify applies to the watertight solid only; without it the relief is not simplified";
    }

    void aSettingsNoteIsASentenceWithTheValue()
    {
        QFETCH(QString, locale);
        QFETCH(int, note);
        QFETCH(double, value);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(settingsNoteMessage(SettingsNote{SettingsNoteId(note), value}), shown);
    }
};

QTEST_MAIN(ErrorTextTest)
#include "error_text_test.moc"
