#pragma once
// The explanatory drawings of "3D Dimensions": 300 x 110 pixels, transparent,
// laid on top of each other so that the spin edits sit on their dimension
// lines. Box: the box in cross-section with border width, total depth and
// width. relief: the relief profile on its base (alone, or sunk into the box
// top). embossed: the relief standing on the box top. Dark high or low: the
// height of each bar follows the darkness or the brightness of its pixel.
#include <QPixmap>
#include <QPoint>

namespace korvante {

enum class DimensionDrawing {
    Box,
    ReliefDarkHigh,
    ReliefDarkLow,
    EmbossedDarkHigh,
    EmbossedDarkLow,
};

inline constexpr int kDrawingWidth = 300;
inline constexpr int kDrawingHeight = 110;

QPixmap drawDimensionPicture(DimensionDrawing which);

// Where the drawings carry each length, in drawing coordinates, so that the
// fields are placed on their lines and the figures beside them stay clear of
// every line.
struct DimensionAnchors {
    QPoint borderLineEnd;      // end of the border width line's run-out
    QPoint totalDepthLine;     // middle of the total depth line
    QPoint reliefDepthLine;    // middle of the depth line, relief sunk into the box
    QPoint embossedDepthLine;  // the same, relief standing on the box
    QPoint widthLine;          // middle of the width line
    int widthArrowLeft = 0;    // where the width line's right arrowhead begins
    int outlineRight = 0;      // right edge of the box outline
};
DimensionAnchors dimensionAnchors();

}  // namespace korvante
