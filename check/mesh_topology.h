#pragma once
// Welding and edge counting: the part of the check that does not care which
// format the triangles came from.
#include <cstdint>
#include <vector>

#include "check/mesh_check.h"
#include "relief/indexed_mesh.h"

namespace korvante {

class MeshTopology {
public:
    MeshTopology();
    // One triangle as the file states it, corners in the file's order.
    void addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
    // The figures of everything added; the format and unit are the caller's.
    MeshReport finish();

private:
    std::uint32_t weld(const MeshVertex& v);
    void grow();

    struct Slot {
        std::uint32_t x, y, z;
        std::uint32_t index;  // kEmpty when free
    };
    std::vector<Slot> slots_;
    std::uint64_t mask_ = 0;
    std::uint32_t vertexCount_ = 0;
    std::vector<std::uint32_t> corners_;  // three per triangle
    std::uint64_t degenerate_ = 0;
    std::uint64_t nonFinite_ = 0;
    MeshVertex firstNonFinite_;
    double volume_ = 0.0;
    bool haveOrigin_ = false;
    double origin_[3] = {0, 0, 0};
};

}  // namespace korvante
