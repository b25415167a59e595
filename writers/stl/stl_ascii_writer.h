#pragma once
// The STL ASCII consumer of a relief pass. relief corners only ever take the
// values of the pass's coordinate tables, so each X, Y and Z is formatted once
// per pass and a facet is put together from those texts; only the normals are
// formatted per facet. The bytes are those of stlAsciiFacetBlock.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "relief/quad.h"
#include "writers/stl/async_output.h"

namespace korvante {

class StlAsciiWriter : public QuadConsumer {
public:
    StlAsciiWriter(std::ostream& out, int decimals);

    void beginPass(const ReliefGrid& grid) override;
    void addSurface(const Quad3D& q) override;
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override;

    // Writes what is still buffered; call once after the pass.
    void finish() { output_.finish(); }

    // relief pieces put together from the preformatted texts; the others
    // were formatted number by number.
    std::uint64_t preformattedPieces() const { return preformatted_; }

private:
    // A preformatted piece of a vertex line, copied as a whole 32 bytes.
    struct Text {
        char chars[31];
        std::uint8_t length;
    };
    static_assert(sizeof(Text) == 32);

    Text format(const char* before, double v, const char* after) const;
    bool matchesGrid(const Quad3D& q, const PieceRef& ref) const;
    char* putNormal(char* p, const Point3D& n);

    int decimals_;
    AsyncOutput output_;
    const ReliefGrid* grid_ = nullptr;
    std::vector<Text> x_;  // "vertex " x " "
    std::vector<Text> y_;  // y " "
    std::vector<Text> z_;  // z CR LF

    // Neighbouring facets often share their normal (every flat cell does).
    Point3D lastNormal_{};
    char lastNormalText_[96];
    std::size_t lastNormalLength_ = 0;
    std::uint64_t preformatted_ = 0;
};

}  // namespace korvante
