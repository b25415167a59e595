#pragma once
// The STL ASCII consumer of a relief pass. Relief corners only ever take the
// values of the pass's coordinate tables, so each X, Y and Z is formatted once
// per pass and a facet is put together from those texts; only the normals are
// formatted per facet. The bytes are those of StlAsciiFacetBlock.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "relief/quad.h"
#include "writers/stl/async_output.h"

namespace korvante {

class StlAsciiWriter : public QuadConsumer {
public:
    StlAsciiWriter(std::ostream& out, int stellen);

    void BeginPass(const TReliefGrid& grid) override;
    void AddSurface(const TQuad3D& q) override;
    void AddReliefPiece(const TQuad3D& q, const TPieceRef& ref) override;

    // Writes what is still buffered; call once after the pass.
    void Finish() { output_.Finish(); }

    // Relief pieces put together from the preformatted texts; the others
    // were formatted number by number.
    std::uint64_t PreformattedPieces() const { return preformatted_; }

private:
    // A preformatted piece of a vertex line, copied as a whole 32 bytes.
    struct TText {
        char Chars[31];
        std::uint8_t Length;
    };
    static_assert(sizeof(TText) == 32);

    TText Format(const char* before, double v, const char* after) const;
    bool MatchesGrid(const TQuad3D& q, const TPieceRef& ref) const;
    char* PutNormal(char* p, const TPoint3D& n);

    int stellen_;
    AsyncOutput output_;
    const TReliefGrid* grid_ = nullptr;
    std::vector<TText> x_;  // "vertex " x " "
    std::vector<TText> y_;  // y " "
    std::vector<TText> z_;  // z CR LF

    // Neighbouring facets often share their normal (every flat cell does).
    TPoint3D lastNormal_{};
    char lastNormalText_[96];
    std::size_t lastNormalLength_ = 0;
    std::uint64_t preformatted_ = 0;
};

}  // namespace korvante
