/*
 * Streams relief pieces into STL binary records on two workers. Pieces go into batches as
 * references into the pass's grid or as plain quads. formatBatch turns each one into its two
 * 50-byte records, and the write callback sends batches to the stream. facets_ counts two facets
 * for each piece added, so finish can return the count for the header.
 */
#include "writers/stl/stl_binary_writer.h"

#include "relief/errors.h"
#include "writers/stl/stl_binary.h"
#include "writers/stl/stl_binary_records.h"

namespace korvante {

namespace {

// Pieces a batch: its 1.2 MB of records outgrow the file's buffer and go to
// the file without another copy.
constexpr std::size_t kBatchPieces = 12000;

}  // namespace

StlBinaryWriter::StlBinaryWriter(std::ostream& out)
    : out_(out),
      batches_([this](const StlPieceBatch& pieces, Records& records,
                      unsigned) { formatBatch(pieces, records); },
               [this](Records& records) {
                   out_.write(reinterpret_cast<const char*>(records.data()),
                              static_cast<std::streamsize>(records.size()));
               },
               2, kBatchPieces)
{
}

void StlBinaryWriter::beginPass(const ReliefGrid& grid) { grid_.assign(grid); }

void StlBinaryWriter::addSurface(const Quad3D& q)
{
    batches_.add(q);
    // Every piece is two facets, whichever way it is formatted.
    facets_ += 2;
}

void StlBinaryWriter::addReliefPiece(const Quad3D& q, const PieceRef& ref)
{
    // A reference is used only when grid_ holds exactly q's corners, so the records never depend
    // on the tables.
    if (grid_.holds(q, ref))
        batches_.add(ref);
    else
        batches_.add(q);
    facets_ += 2;
}

void StlBinaryWriter::addReliefRow(std::span<const PieceRef> refs)
{
    if (!grid_.containsAll(refs))
        throw LogicError("a relief piece outside the pass's tables");
    batches_.addAll(refs);
    facets_ += 2 * refs.size();
}

std::uint64_t StlBinaryWriter::finish()
{
    batches_.finish();
    return facets_;
}

void StlBinaryWriter::formatBatch(const StlPieceBatch& pieces, Records& records) const
{
    // Exactly 100 bytes per piece: a full batch of 12000 pieces gives 1,200,000 bytes.
    records.resize(pieces.size() * 2 * kStlBinaryFacetBytes);
    unsigned char* p = records.data();
    // Both paths go through putStlPieceRecords, so a referenced piece and a plain quad with the
    // same corners give the same bytes.
    pieces.forEach([&](const PieceRef& ref) { p = putStlPieceRecords(p, grid_.corners(ref)); },
                   [&](const Quad3D& q) { p = putStlPieceRecords(p, q); });
}

}  // namespace korvante
