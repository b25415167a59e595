#pragma once
// Small meshes for the writers and the mesh check: one held in memory that a
// test can break on purpose, and a closed solid over a grid made on demand
// (large ones cost no memory).
#include <cstdint>
#include <string>
#include <vector>

#include "relief/indexed_mesh.h"

namespace korvante::test {

class HeldMesh : public IndexedMesh {
public:
    std::vector<MeshVertex> vertexList;
    std::vector<MeshTriangle> triangleList;

    std::uint64_t vertexCount() const override { return vertexList.size(); }
    std::uint64_t triangleCount() const override { return triangleList.size(); }
    void vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const override;
    void triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const override;
};

// The closed box [x0, x0 + size.x] × ... with outward triangles (12 of them).
HeldMesh cube(float edge = 10.0f, MeshVertex corner = {});

// A solid over a columns × rows grid of unit cells: the top at the heights
// of height(), a flat bottom at z = -1 and walls around; every cell split
// along the same diagonal on top and bottom. columns, rows >= 2 vertices.
class GridSolid : public IndexedMesh {
public:
    GridSolid(std::uint32_t columns, std::uint32_t rows, float spacing = 0.1f);

    // The top's height at grid point (i, j), always above the bottom.
    float height(std::uint32_t i, std::uint32_t j) const;
    // The volume computed as prisms under each top triangle, in double.
    double prismVolume() const;

    std::uint64_t vertexCount() const override;
    std::uint64_t triangleCount() const override;
    void vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const override;
    void triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const override;

private:
    MeshTriangle triangle(std::uint64_t index) const;
    std::uint32_t ringPoint(std::uint64_t k) const;  // k-th grid point round the edge, counter-clockwise

    std::uint32_t columns_;
    std::uint32_t rows_;
    float spacing_;
};

// The mesh's triangles as STL files (every triangle with its own three
// corners, as STL has them), written here apart from any KORVANTE writer.
std::string stlBinaryOf(const IndexedMesh& mesh);
std::string stlAsciiOf(const IndexedMesh& mesh);

}  // namespace korvante::test
