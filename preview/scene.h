#pragma once
// The preview's copy of a pass: every piece in one flat array of floats, the
// box around all corners, and the vertex stream the view uploads once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "relief/quad.h"

namespace korvante {

// One vertex as the view hands it to OpenGL: 24 bytes.
struct TPreviewVertex {
    float Position[3];         // relative to the scene centre
    std::int16_t Normal[3];    // unit normal scaled to 32767
    std::int16_t Unused = 0;
    std::uint8_t Colour[4];    // the depth green of "Simulate transparency"
};
static_assert(sizeof(TPreviewVertex) == 24, "the view's vertex pointers assume 24 bytes");

// The outward normal of a piece from the cross product of its diagonals,
// (P4 - P1) x (P2 - P3): +Z for a level relief piece, whatever its place.
// A piece without area gets +Z so lighting never sees a zero vector.
TPoint3D PieceNormal(const TQuad3D& q);

class TPreviewScene : public QuadConsumer {
public:
    void BeginPass(const TReliefGrid& grid) override;
    void AddSurface(const TQuad3D& q) override;

    std::size_t PieceCount() const { return normals_.size(); }
    bool Empty() const { return normals_.empty(); }

    // The box around every corner of every piece; all zero while empty.
    const TPoint3D& Min() const { return min_; }
    const TPoint3D& Max() const { return max_; }
    TPoint3D Centre() const;
    TPoint3D Half() const;

    // Green of a piece under "Simulate transparency": 1.0 at the bottom of the
    // box, 0.2 at its top, by the height of the second corner; 0.6 when the
    // box has no height.
    double TransparencyGreen(double p2z) const;

    // Four vertices per piece, in outline order P2, P4, P3, P1, for the pieces
    // [first, first + count).
    void FillVertices(std::size_t first, std::size_t count, TPreviewVertex* out) const;

    // Bumped by every change, so a view knows when its upload is stale.
    std::uint64_t Revision() const { return revision_; }

    // Bytes the pieces take in memory (54 per piece once the pass is done).
    std::size_t StorageBytes() const
    {
        return corners_.capacity() * sizeof(float) + normals_.capacity() * sizeof(TNormal16);
    }

    // Frees the storage.
    void Clear();

private:
    struct TNormal16 {
        std::int16_t N[3];
    };
    std::vector<float> corners_;       // 12 per piece: P1, P2, P3, P4
    std::vector<TNormal16> normals_;   // one per piece
    TPoint3D min_, max_;
    std::uint64_t revision_ = 0;
};

}  // namespace korvante
