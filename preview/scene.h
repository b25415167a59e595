#pragma once
// The preview's copy of a pass: every piece in one flat array of floats, the
// box around all corners, and the vertex stream the view uploads once.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "preview/relief_heights.h"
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
    // Relief pieces up to which a scene always draws in full. Beyond it the
    // scene offers a coarse level of at most this many relief pieces for
    // steering: llvmpipe spends a frame setting up triangles, and a million
    // pieces of which several fall on one pixel cost far more than they show.
    // A frame of this size stays near the renderer's floor of a few
    // milliseconds, so a 250 000-piece relief steps 5 pixels and a million-
    // piece one 10 while the mouse turns it; at rest every piece is drawn.
    static constexpr std::size_t kDefaultCoarseLimit = 12000;

    void BeginPass(const TReliefGrid& grid) override;
    void AddSurface(const TQuad3D& q) override;
    void AddReliefPiece(const TQuad3D& q, const TPieceRef& ref) override;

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

    // The relief piece count above which the coarse level exists, and the
    // most relief pieces it may have.
    void SetCoarseLimit(std::size_t pieces)
    {
        coarseLimit_ = pieces;
        ++revision_;
    }

    // Pixel columns and rows per coarse piece; 0 while the scene has no coarse
    // level (too small, or its pieces did not come from a pass).
    std::int32_t CoarseStep() const;

    // Pieces of the coarse level: the coarse relief and every other piece.
    std::size_t CoarsePieceCount() const;

    // The coarse level's vertices, laid out as FillVertices lays them out,
    // handed to take at most chunk pieces at a time: the coarse relief row by
    // row, then the pieces that came without a place in the picture (the box
    // faces) exactly as the full scene draws them.
    void FillCoarseVertices(
        std::size_t chunk,
        const std::function<void(const TPreviewVertex* vertices, std::size_t pieces)>& take) const;

    // Bumped by every change, so a view knows when its upload is stale.
    std::uint64_t Revision() const { return revision_; }

    // Bytes the pieces take in memory: 54 per piece once the pass is done,
    // and about one per pixel for the heights of the coarse level.
    std::size_t StorageBytes() const
    {
        return corners_.capacity() * sizeof(float) + normals_.capacity() * sizeof(TNormal16) +
               heights_.StorageBytes() + loose_.capacity() * sizeof(std::size_t);
    }

    // Frees the storage.
    void Clear();

private:
    struct TNormal16 {
        std::int16_t N[3];
    };
    void Store(const TQuad3D& q);
    void WriteOutline(const float* corners, const TNormal16& n, TPreviewVertex* out) const;

    std::vector<float> corners_;       // 12 per piece: P1, P2, P3, P4
    std::vector<TNormal16> normals_;   // one per piece
    TPoint3D min_, max_;
    TReliefHeights heights_;            // of the pass, for the coarse level
    std::vector<std::size_t> loose_;    // pieces without a place in the picture
    std::size_t coarseLimit_ = kDefaultCoarseLimit;
    std::uint64_t revision_ = 0;
};

}  // namespace korvante
