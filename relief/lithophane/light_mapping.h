#pragma once
// Brightness to plate thickness. Light through a lithophane falls off with
// thickness, so white is the thinnest part and black the thickest.
//
// Linear: thickness linear in the picture's gray. True: the gray is read as
// sRGB, turned into linear light, and the thickness chosen whose transmitted
// light, T(d) = T1^d after Beer-Lambert with T1 the transmittance of 1 mm,
// gives that light on the scale from T(thickest) (black) to T(thinnest)
// (white). Both reach the two ends exactly.
#include <cstdint>
#include <vector>

#include "relief/relief_settings.h"

namespace korvante {

class LightMap {
public:
    explicit LightMap(const LithophaneSettings& settings);

    // brightness 0 (black) .. 1 (white), as the picture encodes it.
    double thickness(double brightness) const;
    // The brightness a thickness shows; thickness(brightness(d)) == d.
    double brightness(double thickness) const;

    // thickness of every sample level 0 .. levelCount - 1, the top level white.
    std::vector<double> byLevel(std::int32_t levelCount) const;

private:
    LightMapping light_;
    double thinnest_;
    double thickest_;
    double logT1_;
};

// sRGB's encoding and its inverse, for values 0..1.
double srgbToLinear(double encoded);
double linearToSrgb(double linear);

}  // namespace korvante
