#pragma once
// What a lithophane shows with a light behind it, worked out from its
// thickness: the light 1 mm lets through falls off as T1^d (Beer-Lambert), and
// the eye takes the thinnest part as white and the thickest as black, as it
// does with a print hung against a lamp. A light-true mapping gives the
// picture back; a linear one shows how its middle grays shift.
#include <cstdint>
#include <vector>

#include "relief/relief_settings.h"

namespace korvante {

// The brightness (0 black .. 1 white, sRGB as the picture encodes it) the
// plate shows under each sample level 0 .. levelCount - 1.
std::vector<double> backlitByLevel(const LithophaneSettings& settings, std::int32_t levelCount);

// How many times more light the thinnest part lets through than the
// thickest: the contrast the print can show at most.
double backlitContrast(const LithophaneSettings& settings);

}  // namespace korvante
