#pragma once
// The explanatory drawings of "3D Dimensions": 300 x 110 pixels, transparent,
// laid on top of each other so that the spin edits sit on their dimension
// lines. Box: the box in cross-section with border width, total depth and
// width. relief: the relief profile on its base (alone, or sunk into the box
// top). embossed: the relief standing on the box top. Dark high or low: the
// height of each bar follows the darkness or the brightness of its pixel.
#include <QPixmap>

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

}  // namespace korvante
