#pragma once
// The coordinate tables of one pass, built once from the settings snapshot.
#include "relief/height_raster.h"
#include "relief/quad.h"
#include "relief/relief_settings.h"

namespace korvante {

// X of every column, Y of every row and Z of every level, each computed
// with the mappings of mapping.h, so a table lookup equals the mapping.
ReliefGrid makeReliefGrid(const Picture& picture, const ReliefSettings& settings);

}  // namespace korvante
