#pragma once
// Terraces of a stepped height field turned into slopes without moving any
// height by more than half a level. A plateau (a connected run of equal
// heights) bordered by a lower and a higher one becomes a ramp from half a
// level below its height at the lower border to half a level above at the
// higher, by how far each cell lies from each border within the plateau; so
// a staircase becomes one slope, and a plateau next to one far higher keeps
// that edge where it is. A plateau with only lower neighbours rises by half
// a level towards its farthest cell, one with only higher neighbours sinks
// so, and one with neither stays flat. Cells without a height take no part.
#include "relief/height_raster.h"
#include "relief/prepare/height_field.h"

namespace korvante {

// threads as for preparePicture.
HeightField deterraced(const HeightField& in, int threads);
// The raster's samples as heights, left-out cells without one: no field of
// them is made.
HeightField deterraced(const HeightRaster& in, bool ignoreWhite, int threads);

}  // namespace korvante
