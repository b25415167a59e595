#pragma once
// The faces that close the relief into a solid.
#include <vector>

#include "relief/height_raster.h"
#include "relief/quad.h"
#include "relief/relief_settings.h"

namespace korvante {

// The box faces of a pass in emission order: base and four outer walls, the
// four border strips when the border is wider than 0, the four inner walls
// when the relief's edge would leave a gap to the box top. empty without box.
std::vector<Quad3D> boxFaces(const ReliefSettings& settings, const Picture& picture);

}  // namespace korvante
