#pragma once
// The figures the desktop program shows before anything is computed and that
// `korvante-cli --info` prints: surface count, height, resolutions. The file
// size estimates come from the surface count through each output format.
// Kept free of any toolkit so both front ends share them.
#include <cstdint>
#include <optional>

#include "relief/gray_raster.h"
#include "relief/relief_settings.h"

namespace korvante {

struct Figures {
    // Unoptimised surface count: (W-1)*(H-1) plus the box faces.
    std::int64_t surfaces = 0;
    double height3D = 0.0;                   // width / aspectRatio
    std::optional<double> resolutionXY;      // width / (W-1); none for a picture one pixel wide
    double resolutionZ = 0.0;                // reliefDepth / (grayLevelCount-1), 0 below two levels
    // The watertight solid's triangles and vertices, counted when the
    // settings ask for the solid; 0 when they do not or give no solid.
    std::int64_t solidTriangles = 0;
    std::int64_t solidVertices = 0;
};

Figures computeFigures(const Picture& picture, const ReliefSettings& settings);

}  // namespace korvante
