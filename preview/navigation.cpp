/*
 * Turns mouse drags into the view's rotation, pan and distance. mouseDown records where a drag
 * starts and picks a cursor, and mouseMove adds a tenth of each pixel step to the values of every
 * held button.
 */
#include "preview/navigation.h"

namespace korvante {

double ViewNavigation::wrapped(double v)
{
    // Any value of 360 or more becomes 0, and any negative value becomes 359.
    if (v >= 360.0)
        return 0.0;
    if (v < 0.0)
        return 359.0;
    return v;
}

NavCursor ViewNavigation::mouseDown(MouseButton button, std::int32_t x, std::int32_t y)
{
    lastMouseX = x;
    lastMouseY = y;
    switch (button) {
    case mbRight:
        return NavCursor::Pan;
    case mbMiddle:
        return NavCursor::Zoom;
    case mbLeft:
        return NavCursor::Rotate;
    default:
        return NavCursor::Unchanged;
    }
}

bool ViewNavigation::mouseMove(unsigned heldButtons, std::int32_t x, std::int32_t y)
{
    // A step of 25 pixels right adds 2.5 to angleY through setAngleY.
    const double dx = static_cast<double>(x - lastMouseX) / 10.0;
    const double dy = static_cast<double>(y - lastMouseY) / 10.0;
    bool changed = false;
    if (heldButtons & mbLeft) {
        setAngleY(angleY + dx);
        setAngleX(angleX + dy);
        changed = true;
    }
    if (heldButtons & mbRight) {
        panX += dx;
        panY += dy;
        changed = true;
    }
    if (heldButtons & mbMiddle) {
        // Only vertical motion zooms.
        viewDistance += dy;
        changed = true;
    }
    lastMouseX = x;
    lastMouseY = y;
    return changed;
}

void ViewNavigation::reset()
{
    viewDistance = 1.0;
    panX = 0.0;
    panY = 0.0;
    angleY = 0.0;
    angleX = 0.0;
}

}  // namespace korvante
