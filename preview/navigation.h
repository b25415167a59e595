#pragma once
// What the mouse does to the preview's view: rotation, pan and eye distance.
// Kept free of any window so the rules can be checked on their own.
#include <cstdint>

namespace korvante {

// Mouse buttons as a set of bits, so a move can carry several held buttons.
enum MouseButton : unsigned {
    mbNone = 0,
    mbLeft = 1u << 0,
    mbRight = 1u << 1,
    mbMiddle = 1u << 2,
};

// The cursor a button press asks for.
enum class NavCursor { Unchanged, Rotate, Pan, Zoom, Default };

class ViewNavigation {
public:
    double viewDistance = 1.0;  // added to the distance that fits the model into view
    double panX = 0.0;          // model units; positive panY moves the model down
    double panY = 0.0;
    double angleY = 0.0;        // degrees about the model's Y axis
    double angleX = 0.0;        // degrees about the X axis
    std::int32_t lastMouseX = 0;
    std::int32_t lastMouseY = 0;

    // 360 or above becomes 0 and below 0 becomes 359, with no modulo, so a
    // step that crosses the wrap loses its remainder.
    void setAngleY(double v) { angleY = wrapped(v); }
    void setAngleX(double v) { angleX = wrapped(v); }

    NavCursor mouseDown(MouseButton button, std::int32_t x, std::int32_t y);

    // Applies every held button's change; returns whether the view changed.
    bool mouseMove(unsigned heldButtons, std::int32_t x, std::int32_t y);

    NavCursor mouseUp() const { return NavCursor::Default; }

    // delta in eighths of a degree as the wheel reports it (120 per notch).
    // Turned forward (a positive delta) the wheel brings the eye closer, as
    // in every map and viewer.
    void wheel(std::int32_t delta) { viewDistance -= static_cast<double>(delta) / 100.0; }

    // Distance, pan and angles back to their start values; the last mouse
    // position is left alone.
    void reset();

private:
    static double wrapped(double v);
};

}  // namespace korvante
