#pragma once
// A photo of the calibration wedge read as it comes: cropped to the row of
// steps or to the wedge's outline (its shape tells which), either way up.
#include "relief/height_raster.h"
#include "relief/lithophane/calibration_fit.h"
#include "relief/relief_settings.h"

namespace korvante {

struct WedgePhotoReading {
    CalibrationFit fit;
    bool wholeWedge = false;  // cropped to the outline rather than the steps
};

// settings are those the wedge was printed with (thicknesses, width, frame).
// Throws Error as fitTransmittance does.
WedgePhotoReading readWedgePhoto(const HeightRaster& photo, const ReliefSettings& settings);

}  // namespace korvante
