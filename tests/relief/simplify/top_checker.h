#pragma once
// Checks a simplified top against the picture without any of the mesher's
// code: it rasterises every triangle over the pixel grid on its own, and
// counts edges and areas to see that the triangles tile the present cells.
#include <cstdint>
#include <string>
#include <vector>

#include "relief/height_raster.h"
#include "relief/simplify/simplified_top.h"

namespace korvante::testing {

struct TopCheck {
    std::vector<std::string> faults;  // empty when the top is sound
    double worstError = 0.0;          // largest vertical distance found (output units)
    std::int64_t boundaryVertices = 0;  // vertices on the edge of the present cells
};

// The simplified top of the relief a pass with these settings would mesh,
// made as the solid's builder makes it.
SimplifiedTop simplifyRelief(const Picture& picture, const ReliefSettings& settings,
                             const SimplifyLimits& limits, PassObserver* observer = nullptr);

// present: one entry per cell, or empty for every cell present; z: the height
// of each level the raster can hold. Every pixel centre of a present cell must
// lie within maxError (+ a rounding margin) of the triangles covering it.
TopCheck checkTop(const SimplifiedTop& top, const HeightRaster& raster,
                  const std::vector<std::uint8_t>& present, const std::vector<double>& z,
                  double maxError);

}  // namespace korvante::testing
