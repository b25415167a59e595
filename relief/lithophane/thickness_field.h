#pragma once
// A lithophane's thickness as a height field the relief's mesher reads: a
// raster of samples with thickness = base + perStep * sample. The mesher
// interpolates samples linearly, so they must be affine in the thickness the
// plate writes; the linear light mapping is, and the picture's own raster
// serves. Another mapping is resampled onto 65,536 even steps of thickness,
// which puts each sample within half a step of it.
#include <optional>

#include "relief/height_raster.h"
#include "relief/lithophane/plate.h"

namespace korvante {

struct ThicknessField {
    const HeightRaster& raster() const { return resampled ? *resampled : *picture; }

    const HeightRaster* picture = nullptr;
    std::optional<HeightRaster> resampled;  // when the picture's levels are not affine
    double perStep = 0.0;  // thickness of one sample step (0: all one thickness)
    // How far a sample's thickness may lie from the plate's: 0, or half a
    // step of the resampled raster.
    double rounding = 0.0;
};

ThicknessField thicknessField(const Plate& plate);

}  // namespace korvante
