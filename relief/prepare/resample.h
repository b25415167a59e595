#pragma once
// A height field brought to another size. Shrinking averages the area each
// new pixel covers; enlarging interpolates with a cubic kernel (Keys, a =
// -1/2), kept within the heights it draws from so an edge gains no halo.
// Both run one axis at a time. Cells without a height stay out: a new pixel
// is such a cell when less than half of what it draws from holds a height,
// and otherwise takes only the heights there, so no no-data value ever
// bleeds into a neighbour.
#include "relief/prepare/height_field.h"

namespace korvante {

HeightField resampled(HeightField in, std::int32_t width, std::int32_t height);

}  // namespace korvante
