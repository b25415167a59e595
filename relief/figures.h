#pragma once
// The figures the desktop program shows before anything is computed and that
// `korvante-cli --info` prints: surface count, height, resolutions. The file
// size estimates come from the surface count through each output format.
// Kept free of any toolkit so both front ends share them.
#include <cstdint>
#include <optional>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"

namespace korvante {

struct Figures {
    // Unoptimised surface count: (W-1)*(H-1) plus the box faces.
    std::int64_t surfaces = 0;
    double height3D = 0.0;                   // width / aspectRatio
    std::optional<double> resolutionXY;      // width / (W-1); none for a picture one pixel wide
    double resolutionZ = 0.0;                // reliefDepth / (grayLevelCount-1), 0 below two levels
    // Z from one level to the next: reliefDepth / (maxGray - minGray), 0
    // for a picture of one level.
    double heightStep = 0.0;
    // N of the scale 1:N of an elevation grid with a known cell size.
    std::optional<double> scaleDenominator;
    // The mesh's triangles and vertices once countMesh has counted them; 0
    // until then, and when the settings make no mesh or none can be made.
    std::int64_t solidTriangles = 0;
    std::int64_t solidVertices = 0;
};

// Only what follows from the picture's size and the settings: instant, so a
// window may call it at every change.
Figures computeFigures(const Picture& picture, const ReliefSettings& settings);

struct MeshCounts {
    std::int64_t triangles = 0;
    std::int64_t vertices = 0;
    std::optional<double> errorReached;  // of a simplified top
};

// The mesh the settings make, built and counted: for a simplified top the
// only way to know its count, so it may take seconds. Reports to observer
// and returns none when stopped. Throws Error when the settings give no mesh
// (as a save would) and LogicError for settings that make pieces.
std::optional<MeshCounts> countMesh(const Picture& picture, const ReliefSettings& settings,
                                    PassObserver* observer = nullptr);

}  // namespace korvante
