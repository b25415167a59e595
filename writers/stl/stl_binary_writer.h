#pragma once
// The STL binary consumer of a relief pass: two 50-byte records per piece,
// made on two threads and written in order (OrderedFormatting).
#include <cstdint>
#include <ostream>
#include <vector>

#include "relief/quad.h"
#include "writers/ordered_formatting.h"

namespace korvante {

class StlBinaryWriter : public QuadConsumer {
public:
    explicit StlBinaryWriter(std::ostream& out);

    void addSurface(const Quad3D& q) override;

    // Writes what is still pending and returns the number of facet records
    // written; call once after the pass.
    std::uint64_t finish();

private:
    using Records = std::vector<unsigned char>;
    std::ostream& out_;
    std::uint64_t facets_ = 0;
    // Last: its threads use what is above.
    OrderedFormatting<std::vector<Quad3D>, Records> batches_;
};

}  // namespace korvante
