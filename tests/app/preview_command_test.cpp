// The 3D preview command of the main window: a new window with the relief
// while the main window waits, a pass off the user-interface thread over a
// snapshot, nothing after Abort, and the message when there is no openGL.
// Needs a display with openGL (xvfb-run with Mesa).
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLabel>
#include <QProcess>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "app/main_window.h"
#include "app/program.h"
#include "app_test_support.h"
#include "pass_test_support.h"
#include "dialogs/pass_runner.h"
#include "preview/preview_view.h"
#include "preview/preview_window.h"

using namespace korvante;
using namespace korvante_test;

namespace {

constexpr const char* kNoOpenGLChild = "--preview-without-opengl";

QList<PreviewWindow*> previewWindows()
{
    QList<PreviewWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<PreviewWindow*>(w))
            found.append(preview);
    return found;
}

// Windows closed with delete-on-close go at the next turn of the loop.
void letClosedWindowsGo()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QImage relief(int w, int h)
{
    return grayPicture(w, h, [w, h](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
            return 10;
        return 40 + (x * 11 + y * 7) % 200;
    });
}

// The child run: the preview command on a display without openGL. Prints
// what the user saw: messages | main window enabled | menus enabled |
// progress dialog shown | preview windows | rows the pass computed.
int previewWithoutOpenGL()
{
    clearSettings();
    QTemporaryDir dir;
    const QString picture = writeBmp(dir, "p.bmp", relief(8, 6));
    Program program;
    MainWindow& w = *program.mainWindow;
    w.show();
    if (!w.loadPicture(picture))
        return 2;
    std::atomic<int> rows{0};
    QObject::connect(
        &w.passRunner(), &PassRunner::rowComputed, &w.passRunner(),
        [&rows](const RowProgress&) { ++rows; }, Qt::DirectConnection);
    FakeDialogs dialogs;
    w.setUserDialogs(&dialogs);
    w.showPreview();
    letClosedWindowsGo();
    std::printf("%s|%d|%d|%d|%d|%d\n", qPrintable(dialogs.errors.join('/')), w.isEnabled() ? 1 : 0,
                w.menuBar()->isEnabled() ? 1 : 0, w.progressDialog().isVisible() ? 1 : 0,
                int(previewWindows().size()), rows.load());
    return 0;
}

}  // namespace

class PreviewCommandTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        clearSettings();
        letClosedWindowsGo();
        QVERIFY(previewWindows().isEmpty());
    }

    void opensANewWindowWithTheReliefWhileTheMainWindowWaits_data()
    {
        QTest::addColumn<bool>("cube");
        QTest::newRow("relief only") << false;
        QTest::newRow("with box") << true;
    }

    void opensANewWindowWithTheReliefWhileTheMainWindowWaits()
    {
        QFETCH(bool, cube);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "p.bmp", relief(12, 7));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(cube);
        const qsizetype surfaces = w.readout(MainWindow::Readout::Surfaces).toLongLong();
        // The box: base, four walls, four border faces; the dark edge stands
        // at the box top already, so no inner walls.
        QCOMPARE(surfaces, cube ? 11 * 6 + 9 : 11 * 6);

        for (int opening = 1; opening <= 2; ++opening) {
            PassWatch watch(w, 0, false);
            child<QAction>(w, "previewAction")->trigger();
            const QList<PreviewWindow*> previews = previewWindows();
            QCOMPARE(previews.size(), 1);
            PreviewWindow* preview = previews.constFirst();
            QVERIFY(preview->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(preview));
            QCOMPARE(qsizetype(preview->scene().pieceCount()), surfaces);
            QVERIFY(!w.isEnabled());
            QVERIFY(preview->isEnabled());
            QVERIFY(!w.progressDialog().isVisible());
            QVERIFY(!w.progressDialog().cancelled());
            QCOMPARE(w.progressDialog().progressLabel->text().section("\r\n", 0, 0),
                     QStringLiteral("Computed records: 6 of 6"));
            // During the pass the menus and panels waited, Abort did not.
            QVERIFY(watch.state.seen);
            QVERIFY(!watch.state.menusEnabled);
            QVERIFY(!watch.state.panelsEnabled);
            QVERIFY(watch.state.dialogEnabled);
            QVERIFY(watch.state.stayedOpenOnClose);

            QVERIFY(preview->close());
            letClosedWindowsGo();
            QVERIFY(w.isEnabled());
            QVERIFY(w.menuBar()->isEnabled());
            QVERIFY(w.centralWidget()->isEnabled());
            QVERIFY(previewWindows().isEmpty());
        }
    }

    // Each box of the preview is plain to see on the black view, ticked or
    // not, and the three come back as the user left them.
    void checkBoxesAreSeenAndRemembered()
    {
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "p.bmp", relief(12, 7));
        const auto openPreview = [](MainWindow& w) -> PreviewWindow* {
            child<QAction>(w, "previewAction")->trigger();
            const QList<PreviewWindow*> previews = previewWindows();
            return previews.size() == 1 ? previews.constFirst() : nullptr;
        };
        const auto states = [](const PreviewWindow& p) {
            return QList<bool>{p.solidCheck->isChecked(), p.transparencyCheck->isChecked(),
                               p.perspectiveCheck->isChecked()};
        };
        // The second start finds the boxes as the first left them.
        for (int start = 1; start <= 2; ++start) {
            Program program;
            MainWindow& w = *program.mainWindow;
            w.show();
            QVERIFY(w.loadPicture(picture));
            PreviewWindow* preview = openPreview(w);
            QVERIFY(preview);
            QVERIFY(QTest::qWaitForWindowExposed(preview));
            if (start == 2) {
                QCOMPARE(states(*preview), (QList<bool>{true, false, false}));
                QCOMPARE(preview->view()->modes().solid, true);
                QCOMPARE(preview->view()->modes().perspective, false);
                QVERIFY(preview->close());
                letClosedWindowsGo();
                break;
            }
            // First start: wire, no transparency, perspective.
            QCOMPARE(states(*preview), (QList<bool>{false, false, true}));
            for (QCheckBox* box : {preview->solidCheck, preview->transparencyCheck, preview->perspectiveCheck}) {
                QStyleOptionButton option;
                option.initFrom(box);
                const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                QList<QImage> looks;
                for (int turn = 0; turn < 2; ++turn) {
                    const QImage image = box->grab().toImage();
                    // The box stands out of the black: most of it is light.
                    int light = 0;
                    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
                        for (int x = indicator.left(); x <= indicator.right(); ++x)
                            light += qGray(image.pixel(x, y)) > 128;
                    QVERIFY2(light * 2 > indicator.width() * indicator.height(),
                             qPrintable(box->text() + (box->isChecked() ? " ticked" : " cleared")));
                    looks << image.copy(indicator);
                    box->toggle();
                }
                QVERIFY2(looks[0] != looks[1], qPrintable(box->text()));
            }
            QCOMPARE(states(*preview), (QList<bool>{false, false, true}));
            preview->solidCheck->click();
            preview->perspectiveCheck->click();
            QVERIFY(preview->close());
            letClosedWindowsGo();
        }
    }

    // With the watertight solid the preview shows walls and bottom too: the
    // relief's 11 x 6 pieces and every other triangle of the solid, down to
    // the bottom at depth - total depth = -2 and out to the border.
    void theWatertightSolidIsShownWhole_data()
    {
        QTest::addColumn<bool>("cube");
        QTest::newRow("no box") << false;
        QTest::newRow("with box") << true;
    }

    void theWatertightSolidIsShownWhole()
    {
        QFETCH(bool, cube);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "p.bmp", relief(12, 7));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(cube);
        child<QCheckBox>(w, "watertightCheck")->setChecked(true);
        // Every solid is counted in the background.
        QTRY_VERIFY(child<QLabel>(w, "triangleCountLabel")->text() != "computing…");
        const qsizetype triangles = child<QLabel>(w, "triangleCountLabel")->text().toLongLong();
        QVERIFY(triangles > 2 * 11 * 6);

        child<QAction>(w, "previewAction")->trigger();
        const QList<PreviewWindow*> previews = previewWindows();
        QCOMPARE(previews.size(), 1);
        const PreviewScene& scene = previews.constFirst()->scene();
        QCOMPARE(qsizetype(scene.pieceCount()), 11 * 6 + (triangles - 2 * 11 * 6));
        // The sides as triangles, the top's cells as four-cornered pieces.
        QCOMPARE(qsizetype(scene.triangleCount()), triangles - 2 * 11 * 6);
        QCOMPARE(scene.min().z, -2.0);
        QCOMPARE(scene.min().x, cube ? -3.0 : 0.0);
        QVERIFY(previews.constFirst()->close());
        letClosedWindowsGo();
    }

    // With Simplify (or exact merging) the preview shows the solid the save
    // writes: as many pieces as the figures count triangles, fewer than the
    // full grid's, down to the same bottom.
    void theSimplifiedSolidIsShownAsSaved_data()
    {
        QTest::addColumn<bool>("simplify");
        QTest::newRow("Simplify") << true;
        QTest::newRow("exact merging") << false;
    }

    void theSimplifiedSolidIsShownAsSaved()
    {
        QFETCH(bool, simplify);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "p.bmp", grayPicture(30, 20, [](int x, int y) {
            return x < 10 ? 60 : std::min(250, 60 + 9 * (x - 10) + 3 * y);
        }));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        child<QCheckBox>(w, "watertightCheck")->setChecked(true);
        auto* triangleLabel = child<QLabel>(w, "triangleCountLabel");
        QTRY_VERIFY(triangleLabel->text() != "computing…");
        const qsizetype full = triangleLabel->text().toLongLong();
        if (simplify) {
            child<QCheckBox>(w, "simplifyCheck")->setChecked(true);
            child<QDoubleSpinBox>(w, "maxErrorSpin")->setValue(0.1);
        } else {
            child<QCheckBox>(w, "mergeFlatRunsCheck")->setChecked(true);
        }
        QTRY_VERIFY(triangleLabel->text() != "computing…");
        const qsizetype triangles = triangleLabel->text().toLongLong();
        QVERIFY2(triangles > 0 && triangles < full, qPrintable(triangleLabel->text()));

        child<QAction>(w, "previewAction")->trigger();
        const QList<PreviewWindow*> previews = previewWindows();
        QCOMPARE(previews.size(), 1);
        const PreviewScene& scene = previews.constFirst()->scene();
        QCOMPARE(qsizetype(scene.pieceCount()), triangles);
        QCOMPARE(qsizetype(scene.triangleCount()), triangles);
        QCOMPARE(scene.min().z, -2.0);
        QVERIFY(previews.constFirst()->close());
        letClosedWindowsGo();
    }

    void anAbortedPreviewShowsNothing_data()
    {
        QTest::addColumn<int>("rowsBeforeAbort");
        QTest::newRow("first row") << 0;
        QTest::newRow("later row") << 4;
    }

    void anAbortedPreviewShowsNothing()
    {
        QFETCH(int, rowsBeforeAbort);
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "p.bmp", relief(30, 20));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        PassWatch watch(w, std::int64_t(rowsBeforeAbort) * 29, true);
        w.showPreview();
        QVERIFY(watch.pressed);
        letClosedWindowsGo();
        QVERIFY(previewWindows().isEmpty());
        QCOMPARE(PreviewView::liveBuffers(), 0);
        QVERIFY(w.isEnabled());
        QVERIFY(w.menuBar()->isEnabled());
        QVERIFY(w.centralWidget()->isEnabled());
        ProgressDialog& dialog = w.progressDialog();
        QVERIFY(dialog.cancelled());
        QVERIFY(!dialog.isVisible());
        // Abort during the first row ends the pass after that row; Abort seen
        // after a row ends it there.
        QCOMPARE(dialog.progressBar->position(), std::int64_t(std::max(rowsBeforeAbort, 1)) * 29);
    }

    void thePassRunsOffTheUserInterfaceThread()
    {
        QTemporaryDir dir;
        const QString picture = writeBmp(dir, "p.bmp", relief(12, 7));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(picture));
        std::mutex lock;
        std::vector<std::thread::id> rowThreads;
        connect(
            &w.passRunner(), &PassRunner::rowComputed, &w.passRunner(),
            [&](const RowProgress&) {
                const std::lock_guard<std::mutex> hold(lock);
                rowThreads.push_back(std::this_thread::get_id());
            },
            Qt::DirectConnection);

        w.showPreview();
        QCOMPARE(previewWindows().size(), 1);
        const std::lock_guard<std::mutex> hold(lock);
        QCOMPARE(rowThreads.size(), std::size_t{6});
        for (const std::thread::id& id : rowThreads)
            QVERIFY(id != std::this_thread::get_id());
        QVERIFY(previewWindows().constFirst()->close());
        letClosedWindowsGo();
    }

    void whatChangesDuringThePassDoesNotReachIt()
    {
        // Flat runs are merged, so the pieces depend on every gray value; the
        // second picture, as large as the first, is one flat run per row.
        QTemporaryDir dir;
        const QString first = writeBmp(dir, "first.bmp", relief(12, 7));
        const QString flat = writeBmp(dir, "flat.bmp", grayPicture(12, 7, [](int, int) { return 90; }));
        Program program;
        MainWindow& w = *program.mainWindow;
        w.show();
        QVERIFY(w.loadPicture(first));
        child<QCheckBox>(w, "closedBoxCheck")->setChecked(false);
        child<QCheckBox>(w, "mergeFlatRunsCheck")->setChecked(true);

        const auto piecesShown = [&w]() -> qsizetype {
            const QList<PreviewWindow*> previews = previewWindows();
            if (previews.size() != 1)
                return -1;
            const qsizetype pieces = qsizetype(previews.constFirst()->scene().pieceCount());
            previews.constFirst()->close();
            letClosedWindowsGo();
            return pieces;
        };
        w.showPreview();
        const qsizetype undisturbed = piecesShown();
        QVERIFY(undisturbed > 6);

        // After the first row, with the worker held: another picture and
        // other settings, as if the window had let them through.
        std::atomic<bool> changed{false};
        connect(
            &w.passRunner(), &PassRunner::rowComputed, &w.passRunner(),
            [&](const RowProgress&) {
                if (changed.exchange(true))
                    return;
                QMetaObject::invokeMethod(
                    &w,
                    [&] {
                        QVERIFY(w.loadPicture(flat));
                        child<QCheckBox>(w, "closedBoxCheck")->setChecked(true);
                        child<QCheckBox>(w, "mergeFlatRunsCheck")->setChecked(false);
                    },
                    Qt::BlockingQueuedConnection);
            },
            Qt::DirectConnection);

        w.showPreview();
        QVERIFY(changed.load());
        QCOMPARE(int(w.document().picture().minGray), 90);
        QCOMPARE(piecesShown(), undisturbed);
        QCOMPARE(w.progressDialog().progressLabel->text().section("\r\n", 0, 0),
                 QStringLiteral("Computed records: 6 of 6"));
    }

    void withoutOpenGLTheUserGetsTheMessageAndKeepsTheWindow()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_XCB_GL_INTEGRATION", "none");
        env.insert("QT_QPA_PLATFORM", "xcb");
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kNoOpenGLChild)});
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(out, QStringLiteral("Error initialising OpenGL|1|1|0|0|0"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kNoOpenGLChild) == 0)
        return previewWithoutOpenGL();
    PreviewCommandTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_command_test.moc"
