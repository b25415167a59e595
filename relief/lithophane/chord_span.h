#pragma once
// How far across the columns one flat triangle of a bent plate may reach.
// On an arc or a cylinder a triangle spanning several columns is a chord of
// the curve: between its corners it lies inside the true surface by up to
// the sagitta rho (1 - cos(theta / 2)), rho the surface's radius and theta
// the angle it spans. The mesher bounds the thickness only as if the plate
// were flat, so the span is held to a share of the largest error (and to
// less than the thinnest part, so no chord reaches the back) and the mesher
// gets what is left.
#include <cstdint>

#include "relief/lithophane/plate.h"

namespace korvante {

struct ChordSpan {
    std::int32_t columns = 0;  // most cells a triangle spans across (0: any)
    double deviation = 0.0;    // the most a chord of that span lies off the curve at a pixel centre
};

ChordSpan chordSpan(const Plate& plate, double maxError);

}  // namespace korvante
