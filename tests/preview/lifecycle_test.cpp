// The preview command from start to close: a real pass into a real window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <cstdio>

#include "preview/preview_command.h"
#include "preview_fixture.h"
#include "relief/errors.h"

namespace {

using namespace korvante;

// 20 x 10 pixels, gray rising to the right: 19 x 9 relief pieces.
TPicture GradientPicture()
{
    TPicture p;
    p.Raster = GrayRaster(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            p.Raster.Set(x, y, static_cast<std::uint8_t>(x * 10));
    p.FileName = "/tmp/gradient.bmp";
    p.AspectRatio = 2.0;
    p.MinGray = 0;
    p.MaxGray = 190;
    p.GrayLevelCount = 20;
    return p;
}

class RowCounter : public PassObserver {
public:
    explicit RowCounter(int cancelAfterRows = -1) : cancelAfter_(cancelAfterRows) {}
    bool RowFinished(const TRowProgress&) override
    {
        ++Rows;
        return cancelAfter_ < 0 || Rows < cancelAfter_;
    }
    int Rows = 0;

private:
    int cancelAfter_;
};

bool AnyPreviewWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFormOpenGL*>(w))
            return true;
    return false;
}

TEST(PreviewCommand, OpenCloseAndOpenAgainBuildsAndFreesEverything)
{
    const TPicture picture = GradientPicture();
    const TReliefSettings settings;
    QWidget mainWindow;
    mainWindow.show();
    ASSERT_EQ(TPreviewView::LiveBuffers(), 0);
    QImage firstFrame;
    int firstBuffers = 0;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        RowCounter rows;
        const TPreviewRun run = RunPreviewPass(&mainWindow, picture, settings, &rows);
        ASSERT_TRUE(run.Window);
        EXPECT_FALSE(run.Pass.Cancelled);
        EXPECT_EQ(rows.Rows, 9);
        EXPECT_EQ(run.Pass.SurfaceCount, 19 * 9 + BoxFaceCount(settings, picture));
        EXPECT_EQ(run.Window->Scene().PieceCount(),
                  static_cast<std::size_t>(run.Pass.SurfaceCount));
        EXPECT_FALSE(mainWindow.isEnabled());
        EXPECT_TRUE(run.Window->isVisible());
        EXPECT_TRUE(run.Window->isEnabled());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(run.Window));

        const QImage frame = testing_preview::Frame(*run.Window);
        const int buffers = TPreviewView::LiveBuffers();
        EXPECT_GT(buffers, 0);
        // The model in wire green around the centre, nothing at the edge.
        int green = 0, other = 0;
        const QRect middle(frame.width() * 2 / 5, frame.height() * 2 / 5, frame.width() / 5,
                           frame.height() / 5);
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x) {
                const QColor c = testing_preview::At(frame, x, y);
                (c.green() > 100 && c.red() < 20 && c.blue() < 20 ? green : other) += 1;
            }
        EXPECT_GT(green, other / 10);
        EXPECT_EQ(testing_preview::At(frame, 2, frame.height() - 3), QColor(0, 0, 0));
        if (round == 0) {
            firstFrame = frame;
            firstBuffers = buffers;
        } else {
            EXPECT_EQ(frame, firstFrame);  // the new window draws the same model
            EXPECT_EQ(buffers, firstBuffers);
        }

        QPointer<TFormOpenGL> window = run.Window;
        window->close();
        EXPECT_TRUE(mainWindow.isEnabled());
        EXPECT_EQ(TPreviewView::LiveBuffers(), 0);
        EXPECT_TRUE(window->Scene().Empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

TEST(PreviewCommand, ACancelledPassShowsNothingAndFreesTheWindow)
{
    QWidget mainWindow;
    mainWindow.show();
    RowCounter rows(3);
    const TPreviewRun run = RunPreviewPass(&mainWindow, GradientPicture(), {}, &rows);
    EXPECT_TRUE(run.Pass.Cancelled);
    EXPECT_EQ(rows.Rows, 3);
    EXPECT_TRUE(run.Window.isNull());
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(AnyPreviewWindow());
    EXPECT_EQ(TPreviewView::LiveBuffers(), 0);
}

TEST(PreviewCommand, AMainWindowThatGoesFirstTakesThePreviewWithIt)
{
    QPointer<TFormOpenGL> window;
    {
        QWidget mainWindow;
        mainWindow.show();
        window = RunPreviewPass(&mainWindow, GradientPicture(), {}, nullptr).Window;
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        testing_preview::Frame(*window);
        EXPECT_GT(TPreviewView::LiveBuffers(), 0);
    }
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(TPreviewView::LiveBuffers(), 0);
}

TEST(PreviewCommand, WithoutOpenGLTheUserGetsTheMessageAndTheMainWindowStaysEnabled)
{
    // A child run of this program with the platform's OpenGL switched off.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_XCB_GL_INTEGRATION", "none");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromUtf8(kNoOpenGLChildFlag)});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // message | main window enabled | rows the pass ran
    EXPECT_EQ(out, QStringLiteral("Error initialising OpenGL|1|0"));
}

}  // namespace

int RunPreviewWithoutOpenGL()
{
    QWidget mainWindow;
    mainWindow.show();
    RowCounter rows;
    try {
        RunPreviewPass(&mainWindow, GradientPicture(), {}, &rows);
    } catch (const KorvanteError& e) {
        std::printf("%s|%d|%d\n", e.what(), mainWindow.isEnabled() ? 1 : 0, rows.Rows);
        return AnyPreviewWindow() ? 3 : 0;
    }
    std::printf("no error\n");
    return 2;
}
