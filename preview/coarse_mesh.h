#pragma once
// The coarse copy of a large triangle mesh drawn while the user steers. The
// mesh has no grid to step through, so its corners are gathered by place:
// every corner in one cube of a grid over the mesh's box moves to the mean
// of the corners there, a triangle two of whose corners meet is dropped, and
// of triangles that land on the same three places one is kept. A surface
// keeps its outline and its larger forms, at a cost set by the cube's size
// rather than by the mesh's.
#include <cstddef>
#include <vector>

#include "relief/quad.h"

namespace korvante {

// Triangles as 9 floats each, three corners in the order they are drawn;
// the copy keeps each triangle's turning sense. The cubes are sized from the
// mesh's area so that the copy has about `target` triangles (at most twice
// that), and never more than the mesh.
std::vector<float> coarseTriangles(const std::vector<float>& corners, const Point3D& min,
                                   const Point3D& max, std::size_t target);

}  // namespace korvante
