// The mouse rules of the preview, without any window.
#include <gtest/gtest.h>

#include "preview/navigation.h"

namespace korvante {
namespace {

// Values at or above 360 go to 0 with nothing left over (360.5 and 725 both give 0, not 0.5 and
// 5), and any negative value gives 359 however far below zero it is. Both setters follow the same
// rule.
TEST(AngleSetters, WrapToZeroAbove360AndTo359BelowZeroWithoutModulo)
{
    struct Case {
        double in, stored;
    };
    const Case cases[] = {
        {0.0, 0.0},   {359.9, 359.9}, {360.0, 0.0},    {360.5, 0.0},
        {725.0, 0.0}, {-0.5, 359.0},  {-0.0001, 359.0}, {-400.0, 359.0},
    };
    for (const Case& c : cases) {
        ViewNavigation n;
        n.setAngleY(c.in);
        n.setAngleX(c.in);
        EXPECT_DOUBLE_EQ(n.angleY, c.stored) << "AngleY from " << c.in;
        EXPECT_DOUBLE_EQ(n.angleX, c.stored) << "AngleX from " << c.in;
    }
}

// One press at (100, 100), one move to (100 + dx, 100 + dy) with the given
// buttons held, from a start state.
struct DragCase {
    const char* what;
    unsigned held;
    double angleY0, angleX0;
    int dx, dy;
    double angleY, angleX, panX, panY, distance;
};

// The press is always with mbLeft; only the buttons held during the move decide what changes. Left
// adds dx/10 to angleY and dy/10 to angleX, right adds them to the pan, and middle adds dy/10 to
// the distance from 1. With several buttons held, each effect applies. For example, starting at
// angleY 0.5 and moving left 10 gives 0.5 - 1.0 = -0.5, which wraps to 359, and 359.5 + 1.0 =
// 360.5 wraps to 0. With no button held, the move reports no change, yet the last mouse position
// still follows the cursor.
TEST(navigation, DragsChangeTheViewByATenthPerPixel)
{
    const DragCase cases[] = {
        {"left right 25", mbLeft, 0, 0, 25, 0, 2.5, 0, 0, 0, 1},
        {"left down 30", mbLeft, 0, 0, 0, 30, 0, 3.0, 0, 0, 1},
        {"left from 0.5 left 10", mbLeft, 0.5, 0, -10, 0, 359, 0, 0, 0, 1},
        {"left past 360 keeps no rest", mbLeft, 359.5, 10, 10, -5, 0, 9.5, 0, 0, 1},
        {"right pans both ways", mbRight, 0, 0, 30, -20, 0, 0, 3.0, -2.0, 1},
        {"middle zooms by vertical motion only", mbMiddle, 0, 0, 40, 15, 0, 0, 0, 0, 2.5},
        {"middle up brings the eye closer", mbMiddle, 0, 0, 0, -25, 0, 0, 0, 0, -1.5},
        {"left and right together", mbLeft | mbRight, 0, 0, 20, 10, 2.0, 1.0, 2.0, 1.0, 1},
        {"all three", mbLeft | mbRight | mbMiddle, 0, 0, 20, 10, 2.0, 1.0, 2.0, 1.0, 2.0},
        {"no button", mbNone, 7, 8, 50, 50, 7, 8, 0, 0, 1},
    };
    for (const DragCase& c : cases) {
        ViewNavigation n;
        n.angleY = c.angleY0;
        n.angleX = c.angleX0;
        n.mouseDown(mbLeft, 100, 100);
        const bool changed = n.mouseMove(c.held, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(changed, c.held != mbNone) << c.what;
        EXPECT_DOUBLE_EQ(n.angleY, c.angleY) << c.what;
        EXPECT_DOUBLE_EQ(n.angleX, c.angleX) << c.what;
        EXPECT_DOUBLE_EQ(n.panX, c.panX) << c.what;
        EXPECT_DOUBLE_EQ(n.panY, c.panY) << c.what;
        EXPECT_DOUBLE_EQ(n.viewDistance, c.distance) << c.what;
        EXPECT_EQ(n.lastMouseX, 100 + c.dx) << c.what;
        EXPECT_EQ(n.lastMouseY, 100 + c.dy) << c.what;
    }
}

// A move with no button still updates the last position, so the drag's delta is taken from (300,
// 200).
TEST(navigation, MovesWithoutAButtonLetTheNextDragStartWhereTheMouseIs)
{
    ViewNavigation n;
    n.mouseDown(mbLeft, 0, 0);
    n.mouseMove(mbNone, 300, 200);
    n.mouseMove(mbLeft, 310, 200);
    EXPECT_DOUBLE_EQ(n.angleY, 1.0);  // 10 pixels, not 310
}

// Every press records its position, even mbNone, which leaves the cursor as it is. Every release
// gives the default cursor.
TEST(navigation, PressesPickTheCursorOfTheirButton)
{
    struct Case {
        MouseButton button;
        NavCursor cursor;
    };
    const Case cases[] = {{mbLeft, NavCursor::Rotate},
                          {mbRight, NavCursor::Pan},
                          {mbMiddle, NavCursor::Zoom},
                          {mbNone, NavCursor::Unchanged}};
    for (const Case& c : cases) {
        ViewNavigation n;
        EXPECT_EQ(n.mouseDown(c.button, 12, 34), c.cursor) << c.button;
        EXPECT_EQ(n.lastMouseX, 12);
        EXPECT_EQ(n.lastMouseY, 34);
        EXPECT_EQ(n.mouseUp(), NavCursor::Default);
    }
}

// The distance becomes 1 - delta/100, with no lower bound: 120 gives -0.2, -240 gives 3.4, and 15
// gives 0.85.
TEST(navigation, WheelTurnedForwardBringsTheEyeCloserByAHundredthOfTheDelta)
{
    struct Case {
        int delta;
        double distance;
    };
    const Case cases[] = {{120, -0.2}, {-240, 3.4}, {15, 0.85}, {0, 1.0}};
    for (const Case& c : cases) {
        ViewNavigation n;
        n.wheel(c.delta);
        EXPECT_DOUBLE_EQ(n.viewDistance, c.distance) << c.delta;
    }
}

// The ASSERT makes sure the drag changed the view before reset. Reset leaves the last mouse
// position where the drag left it.
TEST(navigation, ResetRestoresDistancePanAndAngles)
{
    ViewNavigation n;
    n.mouseDown(mbLeft, 10, 10);
    n.mouseMove(mbLeft | mbRight | mbMiddle, 55, 77);
    n.wheel(360);
    ASSERT_NE(n.angleY, 0.0);
    n.reset();
    EXPECT_DOUBLE_EQ(n.viewDistance, 1.0);
    EXPECT_DOUBLE_EQ(n.panX, 0.0);
    EXPECT_DOUBLE_EQ(n.panY, 0.0);
    EXPECT_DOUBLE_EQ(n.angleY, 0.0);
    EXPECT_DOUBLE_EQ(n.angleX, 0.0);
    EXPECT_EQ(n.lastMouseX, 55);
}

}  // namespace
}  // namespace korvante
