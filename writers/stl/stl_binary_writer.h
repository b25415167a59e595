#pragma once
// The STL binary consumer of a relief pass: two 50-byte records per piece,
// made on two threads and written in order (OrderedFormatting). Relief
// pieces travel to the threads as their origin in the pass's tables.
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "relief/quad.h"
#include "writers/ordered_formatting.h"
#include "writers/stl/stl_pieces.h"

namespace korvante {

class StlBinaryWriter : public QuadConsumer {
public:
    explicit StlBinaryWriter(std::ostream& out);

    void beginPass(const ReliefGrid& grid) override;
    void addSurface(const Quad3D& q) override;
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override;
    bool takesReliefRows() const override { return true; }
    void addReliefRow(std::span<const PieceRef> refs) override;

    // Writes what is still pending and returns the number of facet records
    // written; call once after the pass.
    std::uint64_t finish();

private:
    using Records = std::vector<unsigned char>;
    void formatBatch(const StlPieceBatch& pieces, Records& records) const;

    std::ostream& out_;
    std::uint64_t facets_ = 0;
    StlGrid grid_;
    // Last: its threads use what is above.
    OrderedFormatting<StlPieceBatch, Records> batches_;
};

}  // namespace korvante
