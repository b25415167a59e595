#pragma once
// A triangle mesh with shared vertices, read in index ranges: writers stream
// it (and may format ranges on several threads) without the whole mesh ever
// being held, and a mesh that is held in memory serves the same way.
#include <array>
#include <cstddef>
#include <cstdint>

#include "relief/quad.h"

namespace korvante {

struct MeshVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Corners run counter-clockwise seen from outside the solid, so the normal
// (b - a) x (c - a) points outwards.
struct MeshTriangle {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
};

class IndexedMesh {
public:
    virtual ~IndexedMesh() = default;
    virtual std::uint64_t vertexCount() const = 0;
    virtual std::uint64_t triangleCount() const = 0;
    // Fill out[0, count) with the vertices (triangles) first, first + 1, ...
    // Callers keep first + count within the count; several threads may read
    // different ranges at once.
    virtual void vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const = 0;
    virtual void triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const = 0;

    // The same vertices, and the corners of the same triangles, in doubles.
    // A mesh made from the pass's own coordinates overrides them, so that
    // writers printing more digits than a float holds write what the
    // standard output writes for the same corner; by default they are the
    // float vertices widened.
    virtual void points(std::uint64_t first, std::size_t count, Point3D* out) const;
    virtual void trianglePoints(std::uint64_t first, std::size_t count,
                                std::array<Point3D, 3>* out) const;
};

// A mesh whose vertices are worked out in doubles one by one (a lithophane's):
// its points are those, its float vertices the same narrowed.
class PointwiseMesh : public IndexedMesh {
public:
    void vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const final;
    void points(std::uint64_t first, std::size_t count, Point3D* out) const final;

protected:
    virtual Point3D point(std::uint64_t index) const = 0;
};

}  // namespace korvante
