#pragma once
// The material's transmittance read off a photo of the calibration wedge
// (calibration_wedge.h) lit from behind. Each step's light is taken as
// L * T1^d, L the lamp's light through nothing; a straight line through the
// logarithms of the steps' light against their thickness gives log T1 as
// its slope and log L where it meets d = 0.
#include <vector>

#include "relief/height_raster.h"
#include "relief/lithophane/calibration_wedge.h"

namespace korvante {

struct CalibrationFit {
    double transmittance = 0.0;  // T1, of 1 mm
    double lightLevel = 0.0;     // L, linear light 0..1 of the photo
    double residual = 0.0;       // root mean square of the fit's misses, in natural log
    int stepsUsed = 0;
};

// Each step's mean linear light, the photo cropped to the steps; the central
// part of each is read, away from the slopes between steps and a blurred
// edge. Steps whose pixels are mostly pure white or black are none (-1): the
// camera cut their light off. Left to right as the photo shows them; region
// is where the steps lie in the photo, all of it when it was cropped to them.
std::vector<double> stepLight(const HeightRaster& photo, int steps, const WedgeRegion& region = {});

// Fits T1 and L to the steps' light and thicknesses (thinnest first). The
// photo may show the wedge either way round: the brighter end is the thinner.
// Throws Error when fewer than three steps are usable or the light does not
// fall with thickness.
CalibrationFit fitTransmittance(std::vector<double> light, const std::vector<double>& thickness);

}  // namespace korvante
