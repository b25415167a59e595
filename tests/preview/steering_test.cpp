// Which level the view draws: the coarse one while the mouse steers a large
// relief, every piece again once it rests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "preview_fixture.h"
#include "relief/pass.h"

namespace korvante {
namespace {

using testing_preview::Frame;

// 41 x 41 pixels of ridges one pixel apart: every even column low, every odd
// one high. A coarse level of step 4 sees only the even columns and is flat,
// so a coarse frame shades differently from a full one.
TPicture Ridges()
{
    TPicture p;
    p.Raster = GrayRaster(41, 41);
    for (int r = 0; r < 41; ++r)
        for (int c = 0; c < 41; ++c)
            p.Raster.Set(c, r, c % 2 ? 200 : 0);
    p.FileName = "/tmp/ridges.bmp";
    p.AspectRatio = 1.0;
    p.MinGray = 0;
    p.MaxGray = 200;
    p.GrayLevelCount = 2;
    return p;
}

// A shown 300 x 300 preview of a real pass over the ridges; 1600 relief pieces.
std::unique_ptr<TFormOpenGL> PassedForm(std::size_t coarseLimit, bool solid)
{
    auto form = std::make_unique<TFormOpenGL>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->Scene().SetCoarseLimit(coarseLimit);
    ComputeSurfaces(Ridges(), TReliefSettings{}, form->Scene());
    form->CheckBoxSolid->setChecked(solid);
    form->resize(300, 300);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF pos(150, 150);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

int DifferentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The smallest rectangle around every pixel that is not black.
QRect Drawn(const QImage& frame)
{
    QRect r;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if ((frame.pixel(x, y) & 0xffffff) != 0)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(PreviewSteering, ADragDrawsTheCoarseLevelAndTheReleaseEveryPieceAgain)
{
    for (bool solid : {true, false}) {
        SCOPED_TRACE(solid ? "solid" : "wire");
        auto form = PassedForm(100, solid);  // step 4: 10 x 10 coarse pieces
        ASSERT_TRUE(form);
        TPreviewView* view = form->View();
        ASSERT_EQ(form->Scene().CoarseStep(), 4);

        const QImage rest = Frame(*form);
        EXPECT_EQ(view->LastFrameLevel(), TDetailLevel::Full);
        EXPECT_FALSE(view->Steering());

        Send(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(view->Steering());
        const QImage steering = Frame(*form);
        EXPECT_EQ(view->LastFrameLevel(), TDetailLevel::Coarse);
        // Same view, fewer pieces: the shading differs, the outline does not,
        // since the box faces are drawn in full at both levels.
        EXPECT_GT(DifferentPixels(rest, steering), rest.width() * rest.height() / 50);
        const QRect a = Drawn(rest), b = Drawn(steering);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_LE(std::abs(a.left() - b.left()), 1);
        EXPECT_LE(std::abs(a.right() - b.right()), 1);
        EXPECT_LE(std::abs(a.top() - b.top()), 1);
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);

        // The release alone asks for the full frame.
        const auto frames = view->FramesDrawn();
        Send(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(view->Steering());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->FramesDrawn() > frames; }, 2000));
        EXPECT_EQ(view->LastFrameLevel(), TDetailLevel::Full);
        EXPECT_EQ(Frame(*form), rest);
    }
}

TEST(PreviewSteering, EveryButtonSteersUntilTheLastOneIsReleased)
{
    auto form = PassedForm(100, true);
    ASSERT_TRUE(form);
    TPreviewView* view = form->View();
    struct Step {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        TDetailLevel level;
    };
    const Step steps[] = {
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, TDetailLevel::Coarse},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::RightButton | Qt::MiddleButton,
         TDetailLevel::Coarse},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::MiddleButton, TDetailLevel::Coarse},
        {QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, TDetailLevel::Full},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, TDetailLevel::Coarse},
        // A release that went elsewhere: the next move shows no button held.
        {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, TDetailLevel::Full},
    };
    for (const Step& s : steps) {
        Send(view, s.type, s.button, s.held);
        Frame(*form);
        EXPECT_EQ(view->LastFrameLevel(), s.level) << "after event " << s.type << " of " << s.button;
    }
}

TEST(PreviewSteering, TheWheelSteersUntilItRests)
{
    auto form = PassedForm(100, true);
    ASSERT_TRUE(form);
    TPreviewView* view = form->View();
    Frame(*form);
    const auto frames = view->FramesDrawn();
    QWheelEvent wheel(QPointF(150, 150), view->mapToGlobal(QPointF(150, 150)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_TRUE(view->Steering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->FramesDrawn() > frames; }, 2000));
    EXPECT_EQ(view->LastFrameLevel(), TDetailLevel::Coarse);
    // Nothing else happens: the rest of the wheel alone brings the full frame.
    const auto coarseFrames = view->FramesDrawn();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return view->FramesDrawn() > coarseFrames &&
                   view->LastFrameLevel() == TDetailLevel::Full;
        },
        5000));
    EXPECT_FALSE(view->Steering());
}

TEST(PreviewSteering, ScenesWithinTheLimitAlwaysDrawInFull)
{
    // 1600 relief pieces: at the default limit and at exactly their number.
    for (std::size_t limit : {TPreviewScene::kDefaultCoarseLimit, std::size_t{1600}}) {
        auto form = PassedForm(limit, true);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->Scene().CoarseStep(), 0) << limit;
        TPreviewView* view = form->View();
        const QImage rest = Frame(*form);
        Send(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(Frame(*form), rest) << limit;
        EXPECT_EQ(view->LastFrameLevel(), TDetailLevel::Full) << limit;
        Send(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
}

TEST(PreviewSteering, TheCoarseBufferGoesWithTheOthers)
{
    enum class End { Close, Destroy };
    for (End end : {End::Close, End::Destroy}) {
        std::size_t buffers[2] = {0, 0};
        for (std::size_t limit : {TPreviewScene::kDefaultCoarseLimit, std::size_t{100}}) {
            ASSERT_EQ(TPreviewView::LiveBuffers(), 0);
            auto form = PassedForm(limit, true);
            ASSERT_TRUE(form);
            Send(form->View(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
            Frame(*form);
            buffers[limit == 100] = static_cast<std::size_t>(TPreviewView::LiveBuffers());
            if (end == End::Close) {
                form->close();
                EXPECT_EQ(TPreviewView::LiveBuffers(), 0);
                EXPECT_TRUE(form->Scene().Empty());
                EXPECT_EQ(form->Scene().StorageBytes(), 0u);
            }
            form.reset();
            EXPECT_EQ(TPreviewView::LiveBuffers(), 0);
        }
        EXPECT_EQ(buffers[1], buffers[0] + 1);  // one more with a coarse level
    }
}

}  // namespace
}  // namespace korvante
