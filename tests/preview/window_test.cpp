// The preview window's controls and its mouse wiring.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include "preview_fixture.h"

namespace korvante {
namespace {

using namespace testing_preview;

TEST(PreviewWindow, CaptionSizeHintAndCheckBoxesAsTheUserSeesThem)
{
    TFormOpenGL form;
    EXPECT_EQ(form.windowTitle(),
              QStringLiteral("3D Preview - Mousebutton left: rotate; right: pan; middle: zoom"));
    EXPECT_EQ(form.toolTip(), QStringLiteral("Mousebutton drag: left: rotate; right: pan;"
                                             "middle: zoom;doubleclick: defaultview"));
    EXPECT_EQ(form.size(), QSize(630, 645));

    struct Case {
        QCheckBox* box;
        const char* caption;
        QPoint place;
        bool checked;
        const char* hint;
    };
    const Case cases[] = {
        {form.CheckBoxSolid, "Solid", {8, 8}, false,
         "change between wire mesh and shaded solid "},
        {form.CheckBoxTransparenz, "Simulate transparency", {8, 32}, false,
         "Change brigthness for depth simulation"},
        {form.CheckBoxPerspektive, "Perspective", {8, 56}, true,
         "Change between orthogonal and perspective represantation"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.box, nullptr) << c.caption;
        EXPECT_EQ(c.box->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.box->pos(), c.place) << c.caption;
        EXPECT_EQ(c.box->parentWidget(), form.View()) << c.caption;  // over the picture
        EXPECT_EQ(c.box->isChecked(), c.checked) << c.caption;
        EXPECT_EQ(c.box->toolTip(), QString::fromUtf8(c.hint)) << c.caption;
        EXPECT_TRUE(c.box->styleSheet().contains("background-color: black")) << c.caption;
        EXPECT_TRUE(c.box->styleSheet().contains("color: silver")) << c.caption;
    }
}

TEST(PreviewWindow, EachCheckBoxRedrawsAtOnceWithItsMode)
{
    auto form = ShownForm({LevelPiece(0, 0, 4, 4, 0)}, 300, 300, false, false, true);
    ASSERT_TRUE(form);
    TPreviewView* view = form->View();
    struct Case {
        QCheckBox* box;
        bool TDisplayModes::*mode;
    };
    const Case cases[] = {{form->CheckBoxSolid, &TDisplayModes::Solid},
                          {form->CheckBoxTransparenz, &TDisplayModes::Transparency},
                          {form->CheckBoxPerspektive, &TDisplayModes::Perspective}};
    for (const Case& c : cases) {
        const bool before = view->Modes().*c.mode;
        const auto frames = view->FramesDrawn();
        c.box->click();
        // Nothing but the click asks for the frame: no resize, no expose.
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->FramesDrawn() > frames; }, 2000))
            << c.box->text().toStdString();
        EXPECT_EQ(view->Modes().*c.mode, !before) << c.box->text().toStdString();
    }
}

void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(PreviewWindow, MouseDragsWheelAndDoubleClickSteerTheView)
{
    auto form = ShownForm({LevelPiece(0, 0, 4, 4, 0)}, 300, 300, true, false, true);
    ASSERT_TRUE(form);
    TPreviewView* view = form->View();
    const TViewNavigation& nav = view->Navigation();

    Send(view, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor);
    auto frames = view->FramesDrawn();
    Send(view, QEvent::MouseMove, {125, 110}, Qt::NoButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(nav.AngleY, 2.5);
    EXPECT_DOUBLE_EQ(nav.AngleX, 1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->FramesDrawn() > frames; }, 2000));
    Send(view, QEvent::MouseButtonRelease, {125, 110}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);

    // Both buttons at once: the second press sets the pan cursor.
    Send(view, QEvent::MouseButtonPress, {125, 110}, Qt::LeftButton, Qt::LeftButton);
    Send(view, QEvent::MouseButtonPress, {125, 110}, Qt::RightButton,
         Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(view->cursor().shape(), Qt::SizeAllCursor);
    Send(view, QEvent::MouseMove, {135, 90}, Qt::NoButton, Qt::LeftButton | Qt::RightButton);
    EXPECT_DOUBLE_EQ(nav.AngleY, 3.5);
    EXPECT_DOUBLE_EQ(nav.AngleX, 359.0);  // 1.0 - 2.0 wraps
    EXPECT_DOUBLE_EQ(nav.PanX, 1.0);
    EXPECT_DOUBLE_EQ(nav.PanY, -2.0);
    Send(view, QEvent::MouseButtonRelease, {135, 90}, Qt::RightButton, Qt::LeftButton);
    Send(view, QEvent::MouseButtonRelease, {135, 90}, Qt::LeftButton, Qt::NoButton);

    Send(view, QEvent::MouseButtonPress, {135, 90}, Qt::MiddleButton, Qt::MiddleButton);
    Send(view, QEvent::MouseMove, {135, 120}, Qt::NoButton, Qt::MiddleButton);
    EXPECT_DOUBLE_EQ(nav.ViewDistance, 4.0);
    Send(view, QEvent::MouseButtonRelease, {135, 120}, Qt::MiddleButton, Qt::NoButton);

    QWheelEvent wheel(QPointF(135, 120), view->mapToGlobal(QPointF(135, 120)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_DOUBLE_EQ(nav.ViewDistance, 2.8);

    frames = view->FramesDrawn();
    Send(view, QEvent::MouseButtonDblClick, {135, 120}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->FramesDrawn() > frames; }, 2000));
    EXPECT_DOUBLE_EQ(nav.ViewDistance, 1.0);
    EXPECT_DOUBLE_EQ(nav.PanX, 0.0);
    EXPECT_DOUBLE_EQ(nav.PanY, 0.0);
    EXPECT_DOUBLE_EQ(nav.AngleY, 0.0);
    EXPECT_DOUBLE_EQ(nav.AngleX, 0.0);
    // The display modes stay as they were.
    EXPECT_TRUE(view->Modes().Solid);
    EXPECT_TRUE(view->Modes().Perspective);
}

}  // namespace
}  // namespace korvante
