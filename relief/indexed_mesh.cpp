/*
 * The default double readers widen the float vertices. PointwiseMesh instead computes each vertex
 * in doubles through point and narrows it for the float reader.
 */
#include "relief/indexed_mesh.h"

#include <algorithm>
#include <vector>

namespace korvante {

void IndexedMesh::points(std::uint64_t first, std::size_t count, Point3D* out) const
{
    // Reads floats into a temporary and widens them, so the default points carry only float
    // precision.
    std::vector<MeshVertex> v(count);
    vertices(first, count, v.data());
    for (std::size_t i = 0; i < count; ++i)
        out[i] = {v[i].x, v[i].y, v[i].z};
}

void IndexedMesh::trianglePoints(std::uint64_t first, std::size_t count,
                                 std::array<Point3D, 3>* out) const
{
    std::vector<MeshTriangle> t(count);
    triangles(first, count, t.data());
    // Each corner is fetched one vertex at a time through points, so an override of points also
    // decides these corners.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t corners[3] = {t[i].a, t[i].b, t[i].c};
        for (int k = 0; k < 3; ++k)
            points(corners[k], 1, &out[i][static_cast<std::size_t>(k)]);
    }
}

void PointwiseMesh::vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const
{
    for (std::size_t i = 0; i < count; ++i) {
        const Point3D p = point(first + i);
        out[i] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
    }
}

void PointwiseMesh::points(std::uint64_t first, std::size_t count, Point3D* out) const
{
    for (std::size_t i = 0; i < count; ++i)
        out[i] = point(first + i);
}

}  // namespace korvante
