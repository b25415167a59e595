// The save command with the user's answers given through the window's dialog
// service: what it proposes, what a cancel leaves, what a choice writes and
// remembers, and how a failed write is reported. And the real save dialog:
// its formats, the extension it adds and its question before replacing.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/main_window.h"
#include "app/save_dialog.h"
#include "app_test_support.h"

using namespace korvante;
using namespace korvante_test;

class SaveChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clearSettings(); }

    void aChoiceIsWrittenAndRemembered_data()
    {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("status");
        QTest::newRow("IGES") << 1 << "r.igs" << "IGES File %1 saved with %2 surfaces";
        QTest::newRow("STL ASCII") << 2 << "r.stl" << "STL ASCII File %1 saved with %2 surfaces";
        QTest::newRow("STL binary") << 3 << "r.stl" << "STL Binary File %1 saved with %2 surfaces";
    }

    void aChoiceIsWrittenAndRemembered()
    {
        QFETCH(int, filterIndex);
        QFETCH(QString, name);
        QFETCH(QString, status);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "photo.bmp", grayPicture(6, 5, [](int x, int y) { return x * 30 + y; }));
        FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        w.show();
        QVERIFY(w.loadPicture(picture));

        const QString target = dir.filePath(name);
        dialogs.saveAnswer = SaveChoice{target, filterIndex};
        w.calculateAndSave();
        QCOMPARE(dialogs.saveAsked, 1);
        QCOMPARE(dialogs.saveProposal, dir.filePath("photo"));
        QCOMPARE(dialogs.saveFilterShown, 1);
        QVERIFY(QFile(target).size() > 0);
        QCOMPARE(w.statusText(), status.arg(target, w.readout(MainWindow::Readout::Surfaces)));
        QVERIFY(dialogs.errors.isEmpty());

        // The next save starts from this one.
        dialogs.saveAnswer.reset();
        w.calculateAndSave();
        QCOMPARE(dialogs.saveProposal, target);
        QCOMPARE(dialogs.saveFilterShown, filterIndex);
    }

    void aCancelLeavesEverything()
    {
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "photo.bmp", grayPicture(4, 4, [](int x, int) { return x * 60; }));
        FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        w.show();
        QVERIFY(w.loadPicture(picture));
        w.setSaveDialogFilterIndex(2);
        const QString before = w.statusText();
        w.calculateAndSave();
        QCOMPARE(dialogs.saveAsked, 1);
        QCOMPARE(dialogs.saveFilterShown, 2);
        QCOMPARE(w.statusText(), before);
        QCOMPARE(w.saveDialogFilterIndex(), 2);
        QVERIFY(w.saveDialogFileName().isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"photo.bmp"});
    }

    void withoutAPictureNothingIsAsked()
    {
        FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        w.show();
        w.calculateAndSave();
        QCOMPARE(dialogs.saveAsked, 0);
    }

    void aFailedWriteIsReportedWithTheFileName()
    {
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "photo.bmp", grayPicture(4, 4, [](int x, int) { return x * 60; }));
        FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        w.show();
        QVERIFY(w.loadPicture(picture));
        const QString before = w.statusText();
        const QString target = dir.filePath("missing/r.stl");
        dialogs.saveAnswer = SaveChoice{target, 3};
        w.calculateAndSave();
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors.first().contains(target), qPrintable(dialogs.errors.first()));
        QCOMPARE(w.statusText(), before);
        QVERIFY(!QFile::exists(target));
    }

    // The user's choice in the dialog as built for the window: the filter
    // picked in its format list (0 leaves the shown one) and the name typed
    // (empty keeps the proposal). Paths are relative to the test folder.
    void theSaveDialogOffersTheFormats_data()
    {
        QTest::addColumn<QString>("proposal");
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<int>("pickedIndex");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("chosenIndex");
        QTest::newRow("picture's name as IGES") << "my.pics/photo" << 1 << 0 << "" << "my.pics/photo.igs" << 1;
        QTest::newRow("last output in its filter") << "my.pics/photo.stl" << 3 << 0 << "" << "my.pics/photo.stl" << 3;
        QTest::newRow("index out of range") << "my.pics/photo" << 7 << 0 << "" << "my.pics/photo.igs" << 1;
        QTest::newRow("IGES picked") << "my.pics/photo" << 3 << 1 << "relief" << "relief.igs" << 1;
        QTest::newRow("STL ASCII picked") << "my.pics/photo" << 1 << 2 << "relief" << "relief.stl" << 2;
        QTest::newRow("STL binary picked") << "my.pics/photo" << 1 << 3 << "relief" << "relief.stl" << 3;
        QTest::newRow("3MF picked") << "my.pics/photo" << 1 << 4 << "relief" << "relief.3mf" << 4;
        QTest::newRow("OBJ picked") << "my.pics/photo" << 1 << 5 << "relief" << "relief.obj" << 5;
        QTest::newRow("All means IGES") << "my.pics/photo" << 2 << 6 << "relief" << "relief.igs" << 6;
        QTest::newRow("typed extension kept") << "my.pics/photo" << 1 << 1 << "relief.iges" << "relief.iges" << 1;
    }

    void theSaveDialogOffersTheFormats()
    {
        QFETCH(QString, proposal);
        QFETCH(int, shownIndex);
        QFETCH(int, pickedIndex);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(int, chosenIndex);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("my.pics"));
        // The dialog looks for a folder of the typed name in the working
        // folder as well, which must not be the source tree with its relief/.
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const auto restore = qScopeGuard([&workingFolder] { QDir::setCurrent(workingFolder); });
        const std::unique_ptr<QFileDialog> dialog = makeSaveDialog(nullptr, dir.filePath(proposal), shownIndex);

        QCOMPARE(dialog->windowTitle(), QStringLiteral("save choose 3D format (Default: IGES)"));
        const QStringList filters{"IGES (*.igs *.iges)", "STL ASCII (*.stl)", "STL Binary (*.stl)",
                                  "3MF (*.3mf)", "OBJ (*.obj)", "All (*.*)"};
        QCOMPARE(dialog->nameFilters(), filters);
        QCOMPARE(dialog->selectedNameFilter(), filters.at(shownIndex <= 6 ? shownIndex - 1 : 0));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QVERIFY(!dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));

        if (pickedIndex > 0) {
            // As the format list does when the user picks an entry.
            const QString filter = filters.at(pickedIndex - 1);
            dialog->selectNameFilter(filter);
            emit dialog->filterSelected(filter);
        }
        if (!typed.isEmpty())
            dialog->selectFile(dir.filePath(typed));
        const std::optional<SaveChoice> choice = saveChoiceOf(*dialog);
        QVERIFY(choice);
        QCOMPARE(choice->fileName, dir.filePath(chosen));
        QCOMPARE(choice->filterIndex, chosenIndex);
    }

    // A solid is a mesh, which IGES does not hold: its dialog leaves IGES
    // out and shows the first format that holds it when the remembered
    // filter is IGES's. A relief is offered every format.
    void theDialogOffersTheFormatsOfTheModel_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<int>("chosenIndex");
        const QStringList every{"IGES (*.igs *.iges)", "STL ASCII (*.stl)", "STL Binary (*.stl)",
                                "3MF (*.3mf)", "OBJ (*.obj)", "All (*.*)"};
        const QStringList meshes = every.mid(1);
        QTest::newRow("relief") << int(ModelKind::Pieces) << 1 << every << 1;
        QTest::newRow("solid, IGES remembered") << int(ModelKind::Mesh) << 1 << meshes << 2;
        QTest::newRow("solid, 3MF remembered") << int(ModelKind::Mesh) << 4 << meshes << 4;
    }

    void theDialogOffersTheFormatsOfTheModel()
    {
        QFETCH(int, kind);
        QFETCH(int, shownIndex);
        QFETCH(QStringList, filters);
        QFETCH(int, chosenIndex);
        QTemporaryDir dir;
        const std::unique_ptr<QFileDialog> dialog =
            makeSaveDialog(nullptr, dir.filePath("photo"), shownIndex, static_cast<ModelKind>(kind));
        QCOMPARE(dialog->nameFilters(), filters);
        const std::optional<SaveChoice> choice = saveChoiceOf(*dialog);
        QVERIFY(choice);
        QCOMPARE(choice->filterIndex, chosenIndex);
        QCOMPARE(QFileInfo(choice->fileName).suffix(),
                 QString::fromLatin1(outputFormat(saveFormatForFilter(chosenIndex)).extensions.front() + 1));
    }

    // A known extension the user types decides the format where it is not
    // the filter's own, as on the command line; the two STL filters keep
    // their kind of STL.
    void aTypedExtensionDecidesTheFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("format");
        const int relief = int(ModelKind::Pieces);
        const int solid = int(ModelKind::Mesh);
        QTest::newRow("STL under IGES") << "r.stl" << 1 << relief << "stl-binary";
        QTest::newRow("STL under STL ASCII") << "r.STL" << 2 << relief << "stl-ascii";
        QTest::newRow("STL under STL binary") << "r.stl" << 3 << solid << "stl-binary";
        QTest::newRow("IGES under 3MF") << "r.iges" << 4 << relief << "iges";
        QTest::newRow("OBJ under All") << "r.obj" << 6 << solid << "obj";
        QTest::newRow("unknown under OBJ") << "r.txt" << 5 << solid << "obj";
        QTest::newRow("none under All, relief") << "r" << 6 << relief << "iges";
        QTest::newRow("none under All, solid") << "r" << 6 << solid << "stl-ascii";
    }

    void aTypedExtensionDecidesTheFormat()
    {
        QFETCH(QString, name);
        QFETCH(int, filterIndex);
        QFETCH(int, kind);
        QFETCH(QString, format);
        QCOMPARE(QString::fromLatin1(
                     outputFormat(saveFormatOf("/tmp/" + name, filterIndex, static_cast<ModelKind>(kind))).cliName),
                 format);
    }

    // The window asks for the model it will save and remembers a filter for
    // each kind; "mismatch.stl" under the IGES filter is written as STL.
    void theWindowsDialogFollowsTheModel()
    {
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "photo.bmp", grayPicture(6, 5, [](int x, int y) { return x * 30 + y; }));
        FakeDialogs dialogs;
        MainWindow w;
        w.setUserDialogs(&dialogs);
        w.show();
        QVERIFY(w.loadPicture(picture));

        const QString mismatch = dir.filePath("mismatch.stl");
        dialogs.saveAnswer = SaveChoice{mismatch, 1};
        w.calculateAndSave();
        QCOMPARE(dialogs.saveKindShown, ModelKind::Pieces);
        QVERIFY(dialogs.errors.isEmpty());
        QVERIFY2(w.statusText().startsWith("STL Binary File"), qPrintable(w.statusText()));
        QFile written(mismatch);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(!written.read(5).startsWith("solid"));  // not the IGES text, not STL ASCII
        QVERIFY(written.size() > 84);

        w.document().setWatertight(true);
        dialogs.saveAnswer = SaveChoice{dir.filePath("solid.3mf"), 4};
        w.calculateAndSave();
        QCOMPARE(dialogs.saveKindShown, ModelKind::Mesh);
        QVERIFY(dialogs.errors.isEmpty());
        QVERIFY(QFile::exists(dir.filePath("solid.3mf")));

        // Each kind comes back to its own filter.
        dialogs.saveAnswer.reset();
        w.document().setWatertight(false);
        w.calculateAndSave();
        QCOMPARE(dialogs.saveFilterShown, 1);
        w.document().setWatertight(true);
        w.calculateAndSave();
        QCOMPARE(dialogs.saveFilterShown, 4);
    }

    // Where the window names the formats a relief is saved in, it names each
    // family of the format table once, in the table's order.
    void theFormatListNamesEveryFamilyOfTheTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("list") << savedFormatList();
        MainWindow w;
        QTest::newRow("save command's hint") << child<QAction>(w, "saveAction")->statusTip();
    }

    void theFormatListNamesEveryFamilyOfTheTable()
    {
        QFETCH(QString, text);
        qsizetype previous = -1;
        QString previousFamily;
        for (const OutputFormat& format : outputFormats()) {
            const QString family = QString::fromLatin1(format.name).section(QLatin1Char(' '), 0, 0);
            if (family == previousFamily)
                continue;
            const qsizetype at = text.indexOf(family);
            QVERIFY2(at > previous, qPrintable(family + " in " + text));
            QCOMPARE(text.count(family), 1);
            previous = at;
            previousFamily = family;
        }
        QVERIFY2(text.contains(" or " + previousFamily), qPrintable(text));
    }
};

QTEST_MAIN(SaveChoiceTest)
#include "save_choice_test.moc"
