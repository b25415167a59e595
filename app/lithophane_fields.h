#pragma once
// The lithophane's fields in the window: how many decimals each shows, and
// the settings as those fields can hold them.
#include "relief/relief_settings.h"

namespace korvante {

inline constexpr int kThicknessDecimals = 2;
inline constexpr int kArcAngleDecimals = 1;
// The largest error a lithophane's Simplify starts with: a twentieth of a
// millimetre, below what a printer's nozzle draws.
inline constexpr double kDefaultPlateMaxError = 0.05;
// A calibration measures the transmittance to about a percent of itself.
inline constexpr int kTransmittanceDecimals = 3;

// Each value bounded to its range and rounded to its field's decimals; a
// frame thickness outside its range means "as thick as the thickest part".
LithophaneSettings boundedLithophane(const LithophaneSettings& settings);

// The rows of the shape's and the light's lists, as stored; an index
// outside the list gives the first row.
int plateFormIndex(PlateForm form);
PlateForm plateFormFromIndex(int index);
int lightMappingIndex(LightMapping light);
LightMapping lightMappingFromIndex(int index);

}  // namespace korvante
