// The save command with the user's answers given through the window's dialog
// service: what it proposes, what a cancel leaves, what a choice writes and
// remembers, and how a failed write is reported.
#include <QDir>
#include <QFile>

#include "app/main_window.h"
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
};

QTEST_MAIN(SaveChoiceTest)
#include "save_choice_test.moc"
