#pragma once
// The STL binary consumer of a relief pass: two 50-byte records per piece,
// streamed through two reused buffers.
#include <cstdint>
#include <ostream>

#include "relief/quad.h"
#include "writers/stl/async_output.h"

namespace korvante {

class StlBinaryWriter : public QuadConsumer {
public:
    explicit StlBinaryWriter(std::ostream& out) : output_(out) {}

    void addSurface(const Quad3D& q) override;

    // Writes what is still buffered and returns the number of facet records
    // written; call once after the pass.
    std::uint64_t finish();

private:
    AsyncOutput output_;
    std::uint64_t facets_ = 0;
};

}  // namespace korvante
