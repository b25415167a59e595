#pragma once
// Merging flat cells of one row into single pieces.
#include <cstdint>

#include "relief/emission.h"

namespace korvante {

// Hands on cell c of the emitter's current row, merged with the flat cells to
// its right when they share its sample, and returns the first column that has
// not been handed on yet. The cells in between count as done: the caller
// resumes at the returned column, which is all the bookkeeping a row needs
// because a run never reaches past its own row.
std::int32_t processCell(Emitter& emitter, std::int32_t c, std::int32_t width,
                         const LeftOut& leftOut);

}  // namespace korvante
