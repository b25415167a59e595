#pragma once
// The size of the preview control: as large as the room inside the panel
// allows while keeping the picture's aspect ratio.
#include <QSize>

namespace korvante {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
long long roundHalfEven(double v);

// aspect = width / height of the picture; left and top are the control's
// offsets inside the panel, kept as margins on both sides.
QSize fitPreviewSize(double aspect, int panelWidth, int panelHeight, int left, int top);

}  // namespace korvante
