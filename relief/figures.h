#pragma once
// The figures the desktop program shows before anything is computed and that
// `korvante-cli --info` prints: surface count, height, resolutions, estimated
// file sizes. Kept free of any toolkit so both front ends share them.
#include <cstdint>
#include <optional>

#include "relief/gray_raster.h"
#include "relief/werte.h"

namespace korvante {

struct TFigures {
    // Unoptimised surface count: (W-1)*(H-1) plus the box faces.
    std::int64_t Surfaces = 0;
    double Height3D = 0.0;                   // Breite / AspectRatio
    std::optional<double> ResolutionXY;      // Breite / (W-1); none for a picture one pixel wide
    double ResolutionZ = 0.0;                // Tiefe / (GrayLevelCount-1), 0 below two levels
    float IgesKb = 0.0f;                     // size estimates in kB (1024 bytes)
    float StlAsciiKb = 0.0f;
    float StlBinaryKb = 0.0f;
};

TFigures ComputeFigures(const TPicture& picture, const TReliefSettings& settings);

// A size estimate as the window shows it: above 100 kB it switches to MB;
// red above 2000 MB.
struct TSizeDisplay {
    float Value = 0.0f;
    bool Megabytes = false;
    bool Huge = false;
};
TSizeDisplay SizeForDisplay(float kilobytes);

}  // namespace korvante
