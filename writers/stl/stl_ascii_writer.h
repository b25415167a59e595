#pragma once
// The STL ASCII consumer of a relief pass. relief corners only ever take the
// values of the pass's coordinate tables, so each X, Y and Z is formatted once
// per pass and a facet is put together from those texts; only the normals are
// formatted per facet, on two threads (OrderedFormatting), which get relief
// pieces a row at a time by their origin. The bytes are those of
// stlAsciiFacetBlock.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <vector>

#include "relief/quad.h"
#include "writers/ordered_formatting.h"
#include "writers/stl/stl_pieces.h"

namespace korvante {

class StlAsciiWriter : public QuadConsumer {
public:
    StlAsciiWriter(std::ostream& out, int decimals);

    void beginPass(const ReliefGrid& grid) override;
    void addSurface(const Quad3D& q) override;
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override;
    bool takesReliefRows() const override { return true; }
    void addReliefRow(std::span<const PieceRef> refs) override;

    // Writes what is still pending; call once after the pass.
    void finish() { batches_.finish(); }

    // relief pieces put together from the preformatted texts; the others
    // were formatted number by number. Read after finish.
    std::uint64_t preformattedPieces() const { return workers_[0].preformatted + workers_[1].preformatted; }

private:
    // A preformatted piece of a vertex line, copied as a whole 32 bytes.
    struct Text {
        char chars[31];
        std::uint8_t length;
    };
    static_assert(sizeof(Text) == 32);

    struct Chars {
        std::unique_ptr<char[]> bytes;  // left uninitialised: only what is written is touched
        std::size_t capacity = 0;
        std::size_t size = 0;
    };
    // What one formatting thread keeps for itself.
    struct Worker {
        // Neighbouring facets often share their normal (every flat cell does).
        Point3D lastNormal{};
        char lastNormalText[96];
        std::size_t lastNormalLength = 0;
        std::uint64_t preformatted = 0;
    };

    Text format(const char* before, double v, const char* after) const;
    char* putNormal(char* p, const Point3D& n, Worker& worker) const;
    char* putReliefPiece(char* p, const PieceRef& ref, Worker& worker) const;
    void formatBatch(const StlPieceBatch& pieces, Chars& text, unsigned worker);

    int decimals_;
    std::ostream& out_;
    StlGrid grid_;
    std::vector<Text> x_;  // "vertex " x " "
    std::vector<Text> y_;  // y " "
    std::vector<Text> z_;  // z CR LF
    std::array<Worker, 2> workers_{};
    // Last: its threads read everything above.
    OrderedFormatting<StlPieceBatch, Chars> batches_;
};

}  // namespace korvante
