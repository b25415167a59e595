#pragma once
// The test print a user measures their material with: a flat lithophane of
// equal steps from the thinnest thickness (left, seen from the front) to the
// thickest, in a frame at least as thick as the thickest step. Above the
// thinnest step the frame has a thin window, so a photo shows which end is
// which whichever way the print was turned.
#include <vector>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante {

inline constexpr int kWedgeSteps = 10;

// The thickness of each step, thinnest first, evenly from settings.thinnest
// to settings.thickest.
std::vector<double> wedgeStepThicknesses(const LithophaneSettings& settings, int steps = kWedgeSteps);

// The picture the wedge is built from: its levels map linearly onto the
// step thicknesses, so the steps come out exact whatever light mapping the
// user otherwise prints with.
Picture wedgePicture(int steps = kWedgeSteps);

// Where the steps lie in a photo cropped to the wedge's outline (the frame's
// outer edge), as shares of its width from the left and of its height from
// the top; upsideDown for a photo turned half round.
struct WedgeRegion {
    double left = 0.0;
    double right = 1.0;
    double top = 0.0;
    double bottom = 1.0;
};
WedgeRegion stepsInOutline(const ReliefSettings& settings, bool upsideDown);

// Width over height of the row of steps, and of the whole wedge: a photo's
// shape tells which of the two it was cropped to.
double stepsAspect();
double outlineAspect(const ReliefSettings& settings);

// settings as the wedge needs them: a flat lithophane, linear light and a
// frame wide and thick enough to hold the print by.
ReliefSettings wedgeSettings(const ReliefSettings& settings);

}  // namespace korvante
