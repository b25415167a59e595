#pragma once
// The preview's two mouse cursors, drawn here rather than loaded from files:
// "DREHEN" (two curved arrows forming a circle, for rotating) and "LUPE" (a
// magnifying glass with a plus and a minus, for zooming). Both are 32 x 32,
// black on a white outline, with the hot spot at the top-left pixel.
#include <QCursor>
#include <QImage>

namespace korvante {

// The shape (bit 1 = black) and its mask (bit 1 = drawn) as 1-bit images.
struct CursorShape {
    QImage bitmap;
    QImage mask;
};

CursorShape rotateShape();
CursorShape zoomShape();

QCursor rotateCursor();
QCursor zoomCursor();

}  // namespace korvante
