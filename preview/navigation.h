#pragma once
// What the mouse does to the preview's view: rotation, pan and eye distance.
// Kept free of any window so the rules can be checked on their own.
#include <cstdint>

namespace korvante {

// Mouse buttons as a set of bits, so a move can carry several held buttons.
enum TMouseButton : unsigned {
    mbNone = 0,
    mbLeft = 1u << 0,
    mbRight = 1u << 1,
    mbMiddle = 1u << 2,
};

// The cursor a button press asks for.
enum class TNavCursor { Unchanged, Rotate, Pan, Zoom, Default };

class TViewNavigation {
public:
    double ViewDistance = 1.0;  // added to the distance that fits the model into view
    double PanX = 0.0;          // model units; positive PanY moves the model down
    double PanY = 0.0;
    double AngleY = 0.0;        // degrees about the model's Y axis
    double AngleX = 0.0;        // degrees about the X axis
    std::int32_t LastMouseX = 0;
    std::int32_t LastMouseY = 0;

    // 360 or above becomes 0 and below 0 becomes 359, with no modulo, so a
    // step that crosses the wrap loses its remainder.
    void SetAngleY(double v) { AngleY = Wrapped(v); }
    void SetAngleX(double v) { AngleX = Wrapped(v); }

    TNavCursor MouseDown(TMouseButton button, std::int32_t x, std::int32_t y);

    // Applies every held button's change; returns whether the view changed.
    bool MouseMove(unsigned heldButtons, std::int32_t x, std::int32_t y);

    TNavCursor MouseUp() const { return TNavCursor::Default; }

    // delta in eighths of a degree as the wheel reports it (120 per notch).
    void Wheel(std::int32_t delta) { ViewDistance += static_cast<double>(delta) / 100.0; }

    // Distance, pan and angles back to their start values; the last mouse
    // position is left alone.
    void Reset();

private:
    static double Wrapped(double v);
};

}  // namespace korvante
