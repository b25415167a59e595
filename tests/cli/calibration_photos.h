#pragma once
// Photos of a calibration wedge lit from behind, made up from the light
// each step lets through: L * T1^d, spoilt as a camera spoils it.
#include <string>
#include <vector>

#include "model_files.h"

namespace korvante::clitest {

struct WedgePhoto {
    double transmittance;  // T1 of the material
    double lightLevel;     // L, linear light through no material (above 1 clips)
    double noise;          // standard deviation of the noise on the 0..1 encoded gray
    double gradientAcross;  // the lamp's light changes by this share from left to right
    double gradientUp;      // and by this share from top to bottom
    bool mirrored;          // photographed from the back: the thickest step left
    bool turned = false;    // turned half round, the top at the bottom
};

// The thickness of each step of the wedge korvante-cli prints, thinnest first.
std::vector<double> wedgeThicknesses(double thinnest, double thickest);

// Writes the photo, cropped to the steps, as 8-bit sRGB gray (.png, .bmp),
// blurred over a few pixels like an out-of-focus lens.
void writeWedgePhoto(const std::string& path, const WedgePhoto& photo,
                     const std::vector<double>& thickness);

// The same of a flat plate written by korvante-cli, cropped to its outline:
// each pixel's light passes the plate's thickness under the pixel's centre,
// taken from the triangles of its front. pixelSize in the plate's unit.
void writePlatePhoto(const std::string& path, const WedgePhoto& photo,
                     const std::vector<StlTriangle>& plate, double pixelSize);

}  // namespace korvante::clitest
