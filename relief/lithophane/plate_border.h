#pragma once
// Everything of a lithophane but the picture's own surface: the back, the
// walls round the edge, the frame and the steps between frame and picture,
// and a flat panel's foot and tab (plate_extras.h).
// It grows with the picture's edge, not its area, so it is held; the
// picture's surface is worked out by index (see lithophane_mesh.h).
#include <cstdint>
#include <vector>

#include "relief/indexed_mesh.h"
#include "relief/lithophane/plate.h"
#include "relief/quad.h"

namespace korvante {

struct PlateBorder {
    std::vector<Point3D> points;  // vertices firstId, firstId + 1, ...
    std::vector<MeshTriangle> triangles;
};

// The pixel (row r, column c) is vertex r * width + c; the border's own
// vertices are numbered from firstId. Its triangles close the picture's
// surface, wound counter-clockwise seen from outside, into one solid.
PlateBorder buildPlateBorder(const Plate& plate, std::uint32_t firstId);

}  // namespace korvante
