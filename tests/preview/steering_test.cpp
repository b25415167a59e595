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

using testing_preview::grabFrame;

// 41 x 41 pixels of ridges one pixel apart: every even column low, every odd
// one high. A coarse level of step 4 sees only the even columns and is flat,
// so a coarse frame shades differently from a full one.
Picture ridges()
{
    Picture p;
    p.raster = HeightRaster(41, 41);
    for (int r = 0; r < 41; ++r)
        for (int c = 0; c < 41; ++c)
            p.raster.set(c, r, c % 2 ? 200 : 0);
    p.fileName = "/tmp/ridges.bmp";
    p.aspectRatio = 1.0;
    p.minGray = 0;
    p.maxGray = 200;
    p.grayLevelCount = 2;
    return p;
}

// A shown 300 x 300 preview of a real pass over the ridges; 1600 relief pieces.
std::unique_ptr<PreviewWindow> passedForm(std::size_t coarseLimit, bool solid)
{
    auto form = std::make_unique<PreviewWindow>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->scene().setCoarseLimit(coarseLimit);
    computeSurfaces(ridges(), ReliefSettings{}, form->scene());
    form->solidCheck->setChecked(solid);
    form->resize(300, 300);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

void send(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held)
{
    const QPointF pos(150, 150);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

int differentPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

// The smallest rectangle around every pixel that is not black.
QRect drawn(const QImage& frame)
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
        auto form = passedForm(100, solid);  // step 4: 10 x 10 coarse pieces
        ASSERT_TRUE(form);
        PreviewView* view = form->view();
        ASSERT_EQ(form->scene().coarseStep(), 4);

        const QImage rest = grabFrame(*form);
        EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Full);
        EXPECT_FALSE(view->steering());

        send(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        EXPECT_TRUE(view->steering());
        const QImage steering = grabFrame(*form);
        EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Coarse);
        // same view, fewer pieces: the shading differs, the outline does not,
        // since the box faces are drawn in full at both levels.
        EXPECT_GT(differentPixels(rest, steering), rest.width() * rest.height() / 50);
        const QRect a = drawn(rest), b = drawn(steering);
        ASSERT_FALSE(a.isEmpty());
        EXPECT_LE(std::abs(a.left() - b.left()), 1);
        EXPECT_LE(std::abs(a.right() - b.right()), 1);
        EXPECT_LE(std::abs(a.top() - b.top()), 1);
        EXPECT_LE(std::abs(a.bottom() - b.bottom()), 1);

        // The release alone asks for the full frame.
        const auto frames = view->framesDrawn();
        send(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(view->steering());
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->framesDrawn() > frames; }, 2000));
        EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Full);
        EXPECT_EQ(grabFrame(*form), rest);
    }
}

// A mesh of many triangles without a pixel grid, such as a simplified
// solid: a ridged roof, 60 x 60 cells, two triangles each.
std::unique_ptr<PreviewWindow> meshForm(std::size_t coarseLimit)
{
    auto form = std::make_unique<PreviewWindow>();
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->scene().setCoarseLimit(coarseLimit);
    auto at = [](int i, int j) { return Point3D{1.0 * i, 1.0 * j, i % 2 ? 3.0 : 0.0}; };
    for (int j = 0; j < 60; ++j)
        for (int i = 0; i < 60; ++i) {
            form->scene().addTriangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            form->scene().addTriangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    form->resize(300, 300);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        return nullptr;
    return form;
}

TEST(PreviewSteering, AManyTriangleMeshSteersOnItsCoarseCopy)
{
    auto form = meshForm(500);
    ASSERT_TRUE(form);
    PreviewView* view = form->view();
    const PreviewScene& scene = form->scene();
    ASSERT_TRUE(scene.hasCoarseLevel());
    EXPECT_EQ(scene.coarseQuadCount(), 0u);
    EXPECT_LE(scene.coarsePieceCount(), 1000u);
    EXPECT_GE(scene.coarsePieceCount(), 100u);

    const QImage rest = grabFrame(*form);
    EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Full);
    send(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    const QImage steering = grabFrame(*form);
    EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Coarse);
    // The ridges one cell apart are gone; the roof's extent stays, its rim
    // moved in by at most half a coarse cube (under 7 of its 60 cells).
    EXPECT_GT(differentPixels(rest, steering), rest.width() * rest.height() / 50);
    const QRect a = drawn(rest), b = drawn(steering);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_TRUE(a.contains(b.adjusted(1, 1, -1, -1)));
    EXPECT_LE(std::abs(a.left() - b.left()), a.width() / 8);
    EXPECT_LE(std::abs(a.right() - b.right()), a.width() / 8);
    EXPECT_LE(std::abs(a.top() - b.top()), a.height() / 8);
    EXPECT_LE(std::abs(a.bottom() - b.bottom()), a.height() / 8);

    send(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    grabFrame(*form);
    EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Full);
    EXPECT_EQ(grabFrame(*form), rest);

    // Within the limit every triangle is drawn while steering too.
    auto small = meshForm(PreviewScene::kDefaultCoarseLimit);
    ASSERT_TRUE(small);
    EXPECT_FALSE(small->scene().hasCoarseLevel());
    send(small->view(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    grabFrame(*small);
    EXPECT_EQ(small->view()->lastFrameLevel(), DetailLevel::Full);
}

TEST(PreviewSteering, EveryButtonSteersUntilTheLastOneIsReleased)
{
    auto form = passedForm(100, true);
    ASSERT_TRUE(form);
    PreviewView* view = form->view();
    struct Step {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::MouseButtons held;
        DetailLevel level;
    };
    const Step steps[] = {
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, DetailLevel::Coarse},
        {QEvent::MouseButtonPress, Qt::MiddleButton, Qt::RightButton | Qt::MiddleButton,
         DetailLevel::Coarse},
        {QEvent::MouseButtonRelease, Qt::RightButton, Qt::MiddleButton, DetailLevel::Coarse},
        {QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, DetailLevel::Full},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, DetailLevel::Coarse},
        // A release that went elsewhere: the next move shows no button held.
        {QEvent::MouseMove, Qt::NoButton, Qt::NoButton, DetailLevel::Full},
    };
    for (const Step& s : steps) {
        send(view, s.type, s.button, s.held);
        grabFrame(*form);
        EXPECT_EQ(view->lastFrameLevel(), s.level) << "after event " << s.type << " of " << s.button;
    }
}

TEST(PreviewSteering, TheWheelSteersUntilItRests)
{
    auto form = passedForm(100, true);
    ASSERT_TRUE(form);
    PreviewView* view = form->view();
    grabFrame(*form);
    const auto frames = view->framesDrawn();
    QWheelEvent wheel(QPointF(150, 150), view->mapToGlobal(QPointF(150, 150)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_TRUE(view->steering());
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->framesDrawn() > frames; }, 2000));
    EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Coarse);
    // Nothing else happens: the rest of the wheel alone brings the full frame.
    const auto coarseFrames = view->framesDrawn();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return view->framesDrawn() > coarseFrames &&
                   view->lastFrameLevel() == DetailLevel::Full;
        },
        5000));
    EXPECT_FALSE(view->steering());
}

TEST(PreviewSteering, ScenesWithinTheLimitAlwaysDrawInFull)
{
    // 1600 relief pieces: at the default limit and at exactly their number.
    for (std::size_t limit : {PreviewScene::kDefaultCoarseLimit, std::size_t{1600}}) {
        auto form = passedForm(limit, true);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->scene().coarseStep(), 0) << limit;
        PreviewView* view = form->view();
        const QImage rest = grabFrame(*form);
        send(view, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
        EXPECT_EQ(grabFrame(*form), rest) << limit;
        EXPECT_EQ(view->lastFrameLevel(), DetailLevel::Full) << limit;
        send(view, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    }
}

TEST(PreviewSteering, TheCoarseBufferGoesWithTheOthers)
{
    enum class End { close, Destroy };
    for (End end : {End::close, End::Destroy}) {
        std::size_t buffers[2] = {0, 0};
        for (std::size_t limit : {PreviewScene::kDefaultCoarseLimit, std::size_t{100}}) {
            ASSERT_EQ(PreviewView::liveBuffers(), 0);
            auto form = passedForm(limit, true);
            ASSERT_TRUE(form);
            send(form->view(), QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
            grabFrame(*form);
            buffers[limit == 100] = static_cast<std::size_t>(PreviewView::liveBuffers());
            if (end == End::close) {
                form->close();
                EXPECT_EQ(PreviewView::liveBuffers(), 0);
                EXPECT_TRUE(form->scene().empty());
                EXPECT_EQ(form->scene().storageBytes(), 0u);
            }
            form.reset();
            EXPECT_EQ(PreviewView::liveBuffers(), 0);
        }
        EXPECT_EQ(buffers[1], buffers[0] + 1);  // one more with a coarse level
    }
}

}  // namespace
}  // namespace korvante
