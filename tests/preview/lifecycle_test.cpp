// A preview window from start to close: a real pass into a scene, then a real
// window over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "preview/preview_window.h"
#include "relief/pass.h"
#include "preview_fixture.h"
#include "relief/errors.h"

namespace {

using namespace korvante;

// 20 x 10 pixels, gray rising to the right: 19 x 9 relief pieces.
Picture gradientPicture()
{
    Picture p;
    p.raster = HeightRaster(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            p.raster.set(x, y, static_cast<std::uint8_t>(x * 10));
    p.fileName = "/tmp/gradient.bmp";
    p.aspectRatio = 2.0;
    // The grays run 0, 10, …, 190 across the 20 columns, so the lowest is 0, the highest 190 and
    // there are 20 distinct levels.
    p.minGray = 0;
    p.maxGray = 190;
    p.grayLevelCount = 20;
    return p;
}

// Counts each row the pass reports; answering true each time goes with the test's check that the
// pass ends uncancelled.
class RowCounter : public PassObserver {
public:
    bool rowFinished(const RowProgress&) override
    {
        ++rows;
        return true;
    }
    int rows = 0;
};

// The window is held by a QPointer, so it reads null once the window object has been deleted.
struct Opened {
    QPointer<PreviewWindow> window;
    PassResult pass;
};

// The pass fills a scene of its own; the window takes it over.
Opened openRelief(QWidget* mainWindow, const Picture& picture, const ReliefSettings& settings,
                  PassObserver* observer)
{
    // The scene is filled here and then moved into the window, which draws from it from then on.
    PreviewScene scene;
    Opened opened;
    opened.pass = computeSurfaces(picture, settings, scene, observer);
    opened.window = PreviewWindow::open(std::move(scene), mainWindow);
    return opened;
}

// Checks every top-level widget for a PreviewWindow.
bool anyPreviewWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<PreviewWindow*>(w))
            return true;
    return false;
}

TEST(PreviewWindowLifecycle, OpenCloseAndOpenAgainBuildsAndFreesEverything)
{
    const Picture picture = gradientPicture();
    const ReliefSettings settings;
    QWidget mainWindow;
    mainWindow.show();
    ASSERT_EQ(PreviewView::liveBuffers(), 0);
    QImage firstFrame;
    int firstBuffers = 0;
    // Two rounds with the same picture, so the second checks that closing the first window left
    // nothing behind that changes the frame or the buffer count.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RowCounter rows;
        const Opened run = openRelief(&mainWindow, picture, settings, &rows);
        ASSERT_TRUE(run.window);
        EXPECT_FALSE(run.pass.cancelled);
        EXPECT_EQ(rows.rows, 9);
        // 20 x 10 pixels give 19 x 9 = 171 relief pieces, plus whatever box faces these settings
        // add.
        EXPECT_EQ(run.pass.surfaceCount, 19 * 9 + boxFaceCount(settings, picture));
        EXPECT_EQ(run.window->scene().pieceCount(),
                  static_cast<std::size_t>(run.pass.surfaceCount));
        // The main window stays disabled while its preview is open.
        EXPECT_FALSE(mainWindow.isEnabled());
        EXPECT_TRUE(run.window->isVisible());
        EXPECT_TRUE(run.window->isEnabled());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(run.window));

        const QImage frame = testing_preview::grabFrame(*run.window);
        const int buffers = PreviewView::liveBuffers();
        EXPECT_GT(buffers, 0);
        // The model in wire green around the centre, nothing at the edge.
        int green = 0, other = 0;
        // The middle fifth of the frame each way: a 600 x 600 frame gives the square from (240,
        // 240), 120 pixels on each side.
        const QRect middle(frame.width() * 2 / 5, frame.height() * 2 / 5, frame.width() / 5,
                           frame.height() / 5);
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) {
                const QColor c = testing_preview::at(frame, x, y);
                (c.green() > 100 && c.red() < 20 && c.blue() < 20 ? green : other) += 1;
            }
        // At least one pixel in eleven of the middle must be wire green.
        EXPECT_GT(green, other / 10);
        EXPECT_EQ(testing_preview::at(frame, 2, frame.height() - 3), QColor(0, 0, 0));
        if (round == 0) {
            firstFrame = frame;
            firstBuffers = buffers;
        } else {
            EXPECT_EQ(frame, firstFrame);  // the new window draws the same model
            EXPECT_EQ(buffers, firstBuffers);
        }

        QPointer<PreviewWindow> window = run.window;
        // Closing re-enables the main window, frees the view's buffers and empties the scene at
        // once. The window object itself lasts until deferred deletes run.
        window->close();
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_EQ(PreviewView::liveBuffers(), 0);
        EXPECT_TRUE(window->scene().empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST(PreviewWindowLifecycle, AMainWindowThatGoesFirstTakesThePreviewWithIt)
{
    QPointer<PreviewWindow> window;
    {
        // The preview becomes the main window's child, so leaving this scope deletes both.
        QWidget mainWindow;
        mainWindow.show();
        window = openRelief(&mainWindow, gradientPicture(), {}, nullptr).window;
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        testing_preview::grabFrame(*window);
        EXPECT_GT(PreviewView::liveBuffers(), 0);
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(PreviewView::liveBuffers(), 0);
}

TEST(PreviewWindowLifecycle, WithoutOpenGLTheUserGetsTheMessageAndTheMainWindowStaysEnabled)
{
    // A child run of this program with the platform's openGL switched off.
    QProcess child;
    // Setting QT_XCB_GL_INTEGRATION to none switches off openGL for the xcb platform in the child
    // only; this process keeps its own environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromUtf8(kNoOpenGLChildFlag)});
    // Waits up to 120000 ms, two minutes.
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // message | main window enabled | preview windows left
    EXPECT_EQ(out, QStringLiteral("Error initialising OpenGL|1|0"));
}

}  // namespace

// Prints the error text, whether the main window is enabled and whether any preview window is
// left, joined by '|'. Returns 0 when opening throws Error and 2 when it does not.
int runPreviewWithoutOpenGL()
{
    QWidget mainWindow;
    mainWindow.show();
    PreviewScene scene;
    computeSurfaces(gradientPicture(), {}, scene, nullptr);
    try {
        PreviewWindow::open(std::move(scene), &mainWindow);
    } catch (const Error& e) {
        // Runs pending deferred deletes first, so a preview window already scheduled for deletion
        // is not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::printf("%s|%d|%d\n", e.what(), mainWindow.isEnabled() ? 1 : 0,
                    anyPreviewWindow() ? 1 : 0);
        return 0;
    }
    std::printf("no error\n");
    return 2;
}
