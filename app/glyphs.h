#pragma once
// Small pictures drawn in code: menu icons, the glyphs of the dark-high and
// dark-low buttons, and the colour swatches of the edge colour buttons.
#include <QIcon>

namespace korvante {

QIcon OpenIcon();
QIcon SaveIcon();
// Three bars whose height follows darkness (dark high) or brightness.
QIcon BrightnessToZGlyph(bool darkHigh);
// A square of black or white with a gray frame.
QIcon EdgeSwatch(bool bright);

}  // namespace korvante
