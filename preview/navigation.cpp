#include "preview/navigation.h"

namespace korvante {

double TViewNavigation::Wrapped(double v)
{
    if (v >= 360.0)
        return 0.0;
    if (v < 0.0)
        return 359.0;
    return v;
}

TNavCursor TViewNavigation::MouseDown(TMouseButton button, std::int32_t x, std::int32_t y)
{
    LastMouseX = x;
    LastMouseY = y;
    switch (button) {
    case mbRight:
        return TNavCursor::Pan;
    case mbMiddle:
        return TNavCursor::Zoom;
    case mbLeft:
        return TNavCursor::Rotate;
    default:
        return TNavCursor::Unchanged;
    }
}

bool TViewNavigation::MouseMove(unsigned heldButtons, std::int32_t x, std::int32_t y)
{
    const double dx = static_cast<double>(x - LastMouseX) / 10.0;
    const double dy = static_cast<double>(y - LastMouseY) / 10.0;
    bool changed = false;
    if (heldButtons & mbLeft) {
        SetAngleY(AngleY + dx);
        SetAngleX(AngleX + dy);
        changed = true;
    }
    if (heldButtons & mbRight) {
        PanX += dx;
        PanY += dy;
        changed = true;
    }
    if (heldButtons & mbMiddle) {
        ViewDistance += dy;
        changed = true;
    }
    LastMouseX = x;
    LastMouseY = y;
    return changed;
}

void TViewNavigation::Reset()
{
    ViewDistance = 1.0;
    PanX = 0.0;
    PanY = 0.0;
    AngleY = 0.0;
    AngleX = 0.0;
}

}  // namespace korvante
