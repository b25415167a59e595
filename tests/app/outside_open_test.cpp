// Pictures opened from outside the window: the program's command line (a
// file manager's "Open with", the menu entry's %f) and a drop on the main
// window; and the icon the desktop entry and the windows share.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app_test_support.h"
#include "korvante/version.h"

using namespace korvante;
using namespace korvante_test;

// Lets the action enum be a column type of the data-driven test.
Q_DECLARE_METATYPE(korvante::CommandLine::Action)

namespace {

QImage smallPicture()
{
    // A 7 x 5 picture whose gray is 30 + 20 x + y, from 30 up to 154; its width of 7 is checked in
    // the readout.
    return grayPicture(7, 5, [](int x, int y) { return 30 + x * 20 + y; });
}

QString writeBroken(const QTemporaryDir& dir)
{
    // A short file named .png that the tests expect the program to fail to load. Stops the run
    // through qFatal if it cannot be written.
    const QString path = dir.filePath(QStringLiteral("broken.png"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("\x89PNG\r\n\x1a\n-cut-") < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

std::unique_ptr<QMimeData> dragOf(const QList<QUrl>& urls, const QString& text = {})
{
    // Urls and text are set only when given, so a text-only drag carries no url list at all.
    auto data = std::make_unique<QMimeData>();
    if (!urls.isEmpty())
        data->setUrls(urls);
    if (!text.isEmpty())
        data->setText(text);
    return data;
}

// Drags data onto the middle of the window and drops it as a file manager
// would; returns whether the window took the drag and the drop. The picture
// is loaded once the drop has returned.
std::pair<bool, bool> dropOn(MainWindow& window, const QMimeData& data)
{
    const QPoint middle = window.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Events start out accepted, so each is marked refused before it is sent; afterwards it is
    // accepted only if the window accepted it.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(&window, &drop);
    // Runs the work the window queued after the drop, such as the load.
    QCoreApplication::processEvents();
    return {enter.isAccepted(), drop.isAccepted()};
}

}  // namespace

class OutsideOpenTest : public QObject {
    Q_OBJECT

private slots:
    void init() { clearSettings(); }

    void commandLine_data()
    {
        using Action = CommandLine::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("picture");
        // A lone program name starts with no picture.
        QTest::newRow("nothing") << QStringList{"korvante"} << Action::Start << "";
        QTest::newRow("picture") << QStringList{"korvante", "photo.jpg"} << Action::Start << "photo.jpg";
        QTest::newRow("language and picture") << QStringList{"korvante", "--lang", "de", "/p/a b.png"}
                                              << Action::Start << "/p/a b.png";
        // The language's value belongs to -l and is not taken for a picture.
        QTest::newRow("-l is no picture") << QStringList{"korvante", "-l", "de"} << Action::Start << "";
        // After "--" a name starting with a dash is still a picture.
        QTest::newRow("name after --") << QStringList{"korvante", "--lang=de", "--", "-dash.bmp"}
                                       << Action::Start << "-dash.bmp";
        // Help wins even with a picture given, and two pictures or an unknown option are refused.
        QTest::newRow("help") << QStringList{"korvante", "photo.jpg", "--help"} << Action::ShowHelp << "";
        QTest::newRow("version") << QStringList{"korvante", "-v"} << Action::ShowVersion << "";
        QTest::newRow("two pictures") << QStringList{"korvante", "a.png", "b.png"} << Action::Refuse << "";
        QTest::newRow("unknown option") << QStringList{"korvante", "--bogus"} << Action::Refuse << "";
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Action, action);
        QFETCH(QString, picture);
        const CommandLine line = parseCommandLine(arguments);
        QCOMPARE(line.action, action);
        QCOMPARE(line.picture, picture);
        // Help, version and refusal carry text to print; a start carries none.
        QCOMPARE(line.text.isEmpty(), action == CommandLine::Action::Start);
    }

    void helpAndVersionNeedNoDisplay()
    {
        // Builds a C-style argument array and asks whether the arguments want only text, before
        // any application object is involved.
        const auto textOnly = [](std::initializer_list<const char*> arguments) {
            const std::vector<const char*> argv(arguments);
            return asksOnlyForText(static_cast<int>(argv.size()), argv.data());
        };
        QVERIFY(textOnly({"korvante", "--help"}));
        QVERIFY(textOnly({"korvante", "photo.jpg", "--version"}));
        QVERIFY(textOnly({"korvante", "-h"}));
        QVERIFY(!textOnly({"korvante"}));
        QVERIFY(!textOnly({"korvante", "--lang", "de", "photo.jpg"}));
        // After "--", "--help" is a file name, so the window is needed.
        QVERIFY(!textOnly({"korvante", "--", "--help"}));
        // The version text is the program's name, the version and a line end.
        QCOMPARE(parseCommandLine({"korvante", "--version"}).text,
                 QStringLiteral("korvante ") + QLatin1String(kVersion) + QLatin1Char('\n'));
    }

    void startWithPictureOpensIt()
    {
        QTemporaryDir dir;
        const QString path = writeBmp(dir, "start.bmp", smallPicture());
        Program program;
        FakeDialogs dialogs;
        // The fake dialogs are set before the picture is opened, so an error would be caught.
        program.mainWindow->setUserDialogs(&dialogs);
        program.show(path);
        QVERIFY(program.mainWindow->isVisible());
        QVERIFY(program.mainWindow->document().hasPicture());
        QCOMPARE(program.mainWindow->document().fileName(), path);
        // The width readout shows the picture's 7 pixels, and the opened file heads the recent
        // list.
        QCOMPARE(program.mainWindow->readout(MainWindow::Readout::PictureWidth), QStringLiteral("7"));
        QCOMPARE(program.mainWindow->recentFiles().value(0), path);
        QCOMPARE(dialogs.errors, QStringList());
    }

    void startWithUnreadablePictureShowsTheError()
    {
        QTemporaryDir dir;
        const QString path = writeBroken(dir);
        Program program;
        FakeDialogs dialogs;
        program.mainWindow->setUserDialogs(&dialogs);
        program.show(path);
        QVERIFY(program.mainWindow->isVisible());
        QVERIFY(!program.mainWindow->document().hasPicture());
        QCOMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors[0].contains(QStringLiteral("broken.png")), qPrintable(dialogs.errors[0]));
        // A picture that failed to load is not added to the recent files.
        QVERIFY(!program.mainWindow->recentFiles().contains(path));
    }

    void startWithoutPictureShowsAnEmptyWindow()
    {
        Program program;
        program.show(QString());
        QVERIFY(program.mainWindow->isVisible());
        QVERIFY(!program.mainWindow->document().hasPicture());
    }

    void droppedPictureIsOpened()
    {
        QTemporaryDir dir;
        const QString path = writeBmp(dir, "dropped picture.bmp", smallPicture());
        MainWindow window;
        FakeDialogs dialogs;
        window.setUserDialogs(&dialogs);
        window.show();
        // Without it the platform never hands the window a drag.
        QVERIFY(window.acceptDrops());
        // A file manager also offers the name as text; the file is what counts.
        const auto data = dragOf({QUrl::fromLocalFile(path)}, path);
        QCOMPARE(dropOn(window, *data), std::make_pair(true, true));
        // Waits, since the picture is loaded only after the drop has returned.
        QTRY_VERIFY(window.document().hasPicture());
        QCOMPARE(window.document().fileName(), path);
        QCOMPARE(window.recentFiles().value(0), path);
        QCOMPARE(dialogs.errors, QStringList());
    }

    void dragsWithoutLocalFileAreRefused_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        // A web address is no local file, and text alone is not taken as a file either.
        QTest::newRow("web address") << QList<QUrl>{QUrl("https://www.amektobrin.example/a.png")} << "";
        QTest::newRow("text only") << QList<QUrl>{} << "/tmp/a.png";
    }

    void dragsWithoutLocalFileAreRefused()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        MainWindow window;
        FakeDialogs dialogs;
        window.setUserDialogs(&dialogs);
        window.show();
        const auto data = dragOf(urls, text);
        // Both the drag and the drop are refused, and no error is shown.
        QCOMPARE(dropOn(window, *data), std::make_pair(false, false));
        QVERIFY(!window.document().hasPicture());
        QCOMPARE(dialogs.errors, QStringList());
    }

    void droppedBrokenFileKeepsThePictureAndShowsTheError()
    {
        QTemporaryDir dir;
        const QString good = writeBmp(dir, "good.bmp", smallPicture());
        const QString broken = writeBroken(dir);
        MainWindow window;
        FakeDialogs dialogs;
        window.setUserDialogs(&dialogs);
        window.show();
        // A good picture is loaded first, so the test can show that it stays after the bad drop.
        QVERIFY(window.loadPicture(good));
        const auto data = dragOf({QUrl::fromLocalFile(broken)});
        QCOMPARE(dropOn(window, *data), std::make_pair(true, true));
        // The drop is taken, and the error arrives later, with the load; the good picture and its
        // single recent entry stay.
        QTRY_COMPARE(dialogs.errors.size(), 1);
        QVERIFY2(dialogs.errors[0].contains(QStringLiteral("broken.png")), qPrintable(dialogs.errors[0]));
        QCOMPARE(window.document().fileName(), good);
        QCOMPARE(window.recentFiles(), QStringList{good});
    }

    void nothingIsTakenDuringAPass()
    {
        QTemporaryDir dir;
        const QString path = writeBmp(dir, "late.bmp", smallPicture());
        MainWindow window;
        window.show();
        // While a pass runs, a drag is refused, and after the events are processed no picture has
        // been loaded.
        window.setPassRunning(true);
        const auto data = dragOf({QUrl::fromLocalFile(path)});
        QCOMPARE(dropOn(window, *data), std::make_pair(false, false));
        QCoreApplication::processEvents();
        QVERIFY(!window.document().hasPicture());
        window.setPassRunning(false);
    }

    void windowsShowTheProgramIcon()
    {
        // Prepares the application first; the icon must hold each of the listed square sizes.
        prepareApplication(*qApp);
        const QList<QSize> sizes = programIcon().availableSizes();
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        MainWindow window;
        // The main window carries the program icon's sizes, and the desktop file name is the
        // application's id.
        QCOMPARE(window.windowIcon().availableSizes(), sizes);
        QCOMPARE(QGuiApplication::desktopFileName(), QLatin1String(kApplicationId));
    }
};

QTEST_MAIN(OutsideOpenTest)
#include "outside_open_test.moc"
