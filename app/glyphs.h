#pragma once
// small pictures drawn in code: menu icons, the glyphs of the dark-high and
// dark-low buttons, and the colour swatches of the edge colour buttons.
#include <QIcon>

namespace korvante {

QIcon openIcon();
QIcon saveIcon();
// Three bars whose height follows darkness (dark high) or brightness.
QIcon brightnessToZGlyph(bool darkHigh);
// A square of black or white with a gray frame.
QIcon edgeSwatch(bool bright);

}  // namespace korvante
