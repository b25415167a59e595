// The preview window's controls and its mouse wiring.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QWheelEvent>

#include "preview_fixture.h"

namespace korvante {
namespace {

using namespace testing_preview;

TEST(PreviewWindow, CaptionSizeHintAndCheckBoxesAsTheUserSeesThem)
{
    PreviewWindow form;
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("3D Preview - Mousebutton left: rotate; right: pan; middle: zoom"));
    // The two literals join into one string, so the expected tooltip has no space between "pan;"
    // and "middle" and must match character for character.
    EXPECT_EQ(form.toolTip(), QStringLiteral("Mousebutton drag: left: rotate; right: pan;"
                                             "middle: zoom;doubleclick: defaultview"));
    // The size is read straight after construction, before any show, so the window must set it
    // itself.
    EXPECT_EQ(form.size(), QSize(630, 645));

    struct Case {
        QCheckBox* box;
        const char* caption;
        QPoint place;
        bool checked;
        const char* hint;
    };
    // The boxes stack 24 pixels apart at the view's left edge, and only Perspective starts
    // checked. The Solid hint keeps its trailing space because the comparison is exact.
    const Case cases[] = {
        {form.solidCheck, "Solid", {8, 8}, false,
         "change between wire mesh and shaded solid "},
        {form.transparencyCheck, "Simulate transparency", {8, 32}, false,
         "Change brightness for depth simulation"},
        {form.perspectiveCheck, "Perspective", {8, 56}, true,
         "Change between orthogonal and perspective representation"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.box, nullptr) << c.caption;
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.box->pos(), c.place) << c.caption;
        // Each box is a child of the view rather than of the window, so it is drawn over the
        // picture.
        EXPECT_EQ(c.box->parentWidget(), form.view()) << c.caption;  // over the picture
        EXPECT_EQ(c.box->isChecked(), c.checked) << c.caption;
        EXPECT_EQ(c.box->toolTip(), QString::fromUtf8(c.hint)) << c.caption;
        // Silver on black, like the view around it.
        EXPECT_TRUE(c.box->autoFillBackground()) << c.caption;
        // Both colours are read from the box's own palette through its roles, so they must be set
        // there for this check to see them.
        EXPECT_EQ(c.box->palette().color(c.box->backgroundRole()), QColor(Qt::black)) << c.caption;
        EXPECT_EQ(c.box->palette().color(c.box->foregroundRole()), QColor(192, 192, 192)) << c.caption;
    }
}

// Escape closes the window wherever the focus is; other keys leave it open.
TEST(PreviewWindow, EscapeClosesIt)
{
    // The QPointer turns null once the window is deleted, which is how the test tells that Escape
    // really closed it.
    QPointer<PreviewWindow> form = new PreviewWindow;
    form->show();
    QTest::keyClick(form->view(), Qt::Key_A);
    // Escape with Shift held must not close the window; only the bare key counts.
    QTest::keyClick(form->view(), Qt::Key_Escape, Qt::ShiftModifier);
    // No event loop runs here, so pending deleteLater calls are delivered by hand. Without this
    // the pointer would stay set even after a close.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(form->view(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST(PreviewWindow, EachCheckBoxRedrawsAtOnceWithItsMode)
{
    auto form = shownForm({levelPiece(0, 0, 4, 4, 0)}, 300, 300, false, false, true);
    ASSERT_TRUE(form);
    PreviewView* view = form->view();
    struct Case {
        QCheckBox* box;
        // A pointer to the DisplayModes flag that the box toggles, so one loop checks each box
        // against its own field.
        bool DisplayModes::*mode;
    };
    const Case cases[] = {{form->solidCheck, &DisplayModes::solid},
                          {form->transparencyCheck, &DisplayModes::transparency},
                          {form->perspectiveCheck, &DisplayModes::perspective}};
    for (const Case& c : cases) {
        const bool before = view->modes().*c.mode;
        // The counter is read before the click. The frame arrives later through the event loop,
        // which qWaitFor keeps turning for up to two seconds.
        const auto frames = view->framesDrawn();
        c.box->click();
        // Nothing but the click asks for the frame: no resize, no expose.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->framesDrawn() > frames; }, 2000))
            << c.box->text().toStdString();
        EXPECT_EQ(view->modes().*c.mode, !before) << c.box->text().toStdString();
    }
}

// Builds the event at pos with its global position and delivers it synchronously, so the view's
// state has changed when send returns. held is the button state after the event: a press includes
// its button and a release leaves it out.
void send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(PreviewWindow, MouseDragsWheelAndDoubleClickSteerTheView)
{
    auto form = shownForm({levelPiece(0, 0, 4, 4, 0)}, 300, 300, true, false, true);
    ASSERT_TRUE(form);
    PreviewView* view = form->view();
    const ViewNavigation& nav = view->navigation();

    send(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    auto frames = view->framesDrawn();
    // From the press at (100, 100) the move is 25 right and 10 down, giving angleY 2.5 and angleX
    // 1.0, one tenth per pixel.
    send(view, QEvent::MouseMove, {125, 110}, Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(nav.angleY, 2.5);
    EXPECT_DOUBLE_EQ(nav.angleX, 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->framesDrawn() > frames; }, 2000));
    send(view, QEvent::MouseButtonRelease, {125, 110}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    // Both buttons at once: the second press sets the pan cursor.
    send(view, QEvent::MouseButtonPress, {125, 110}, Qt::LeftButton, Qt::LeftButton);
    // The right button joins while left is still held, and the cursor follows this latest press.
    send(view, QEvent::MouseButtonPress, {125, 110}, Qt::RightButton,
         Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
    // Moving by (10, -20) with both buttons held both rotates and pans: angleY 2.5 + 1.0 = 3.5,
    // angleX -1.0 becomes 359, panX 10 x 0.1 = 1.0 and panY -20 x 0.1 = -2.0.
    send(view, QEvent::MouseMove, {135, 90}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_DOUBLE_EQ(nav.angleY, 3.5);
    EXPECT_DOUBLE_EQ(nav.angleX, 359.0);  // 1.0 - 2.0 wraps
    EXPECT_DOUBLE_EQ(nav.panX, 1.0);
    EXPECT_DOUBLE_EQ(nav.panY, -2.0);
    send(view, QEvent::MouseButtonRelease, {135, 90}, Qt::RightButton, Qt::LeftButton);
    send(view, QEvent::MouseButtonRelease, {135, 90}, Qt::LeftButton, Qt::NoButton);

    send(view, QEvent::MouseButtonPress, {135, 90}, Qt::MiddleButton, Qt::MiddleButton);
    send(view, QEvent::MouseMove, {135, 120}, Qt::NoButton, Qt::MiddleButton);
    EXPECT_DOUBLE_EQ(nav.viewDistance, 4.0);
    send(view, QEvent::MouseButtonRelease, {135, 120}, Qt::MiddleButton, Qt::NoButton);

    // One wheel notch back (delta -120), with no button held, moves the distance from 4.0 to 5.2.
    QWheelEvent wheel(QPointF(135, 120), view->mapToGlobal(QPointF(135, 120)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_DOUBLE_EQ(nav.viewDistance, 5.2);

    frames = view->framesDrawn();
    // The double-click must request a new frame and put the distance, the pan and both angles back
    // to their defaults.
    send(view, QEvent::MouseButtonDblClick, {135, 120}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->framesDrawn() > frames; }, 2000));
    EXPECT_DOUBLE_EQ(nav.viewDistance, 1.0);
    EXPECT_DOUBLE_EQ(nav.panX, 0.0);
    EXPECT_DOUBLE_EQ(nav.panY, 0.0);
    EXPECT_DOUBLE_EQ(nav.angleY, 0.0);
    EXPECT_DOUBLE_EQ(nav.angleX, 0.0);
    // The display modes stay as they were.
    EXPECT_TRUE(view->modes().solid);
    EXPECT_TRUE(view->modes().perspective);
}

}  // namespace
}  // namespace korvante
