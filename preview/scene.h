#pragma once
// The preview's record of a pass: the relief as heights on the pixel grid,
// every other four-cornered piece (box faces) in one flat array of floats, a
// mesh's triangles in another, the box around all corners, and the vertex
// stream the view draws from them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "preview/relief_heights.h"
#include "relief/quad.h"

namespace korvante {

// One vertex as the view hands it to openGL: 24 bytes.
struct PreviewVertex {
    float position[3];         // relative to the scene centre
    std::int16_t normal[3];    // unit normal scaled to 32767
    std::int16_t unused = 0;
    std::uint8_t colour[4];    // the depth green of "Simulate transparency"
};
static_assert(sizeof(PreviewVertex) == 24, "the view's vertex pointers assume 24 bytes");

// The outward normal of a piece from the cross product of its diagonals,
// (P4 - P1) x (P2 - P3): +Z for a level relief piece, whatever its place.
// A piece without area gets +Z so lighting never sees a zero vector.
Point3D pieceNormal(const Quad3D& q);

// The normal of a triangle a b c as the scene draws it: (a - c) x (b - c),
// the one pieceNormal gives the piece c b c a; +Z without area.
Point3D triangleNormal(const Point3D& a, const Point3D& b, const Point3D& c);

// Where a walk through a scene's pieces stands: a place on the pixel grid,
// then an index into the pieces kept one by one, then one into the
// triangles; index counts the pieces walked past.
struct PieceCursor {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::size_t loose = 0;
    std::size_t triangle = 0;
    std::size_t index = 0;
};

// The first vertex of piece p in a stream whose first `quads` pieces take
// four vertices each and every later one, a triangle, three.
constexpr std::size_t firstVertexOf(std::size_t quads, std::size_t p)
{
    return p <= quads ? 4 * p : 4 * quads + 3 * (p - quads);
}

class PreviewScene : public QuadConsumer {
public:
    // relief pieces up to which a scene always draws in full. Beyond it the
    // scene offers a coarse level of at most this many relief pieces for
    // steering: llvmpipe spends a frame setting up triangles, and a million
    // pieces of which several fall on one pixel cost far more than they show.
    // A frame of this size stays near the renderer's floor of a few
    // milliseconds, so a 250 000-piece relief steps 5 pixels and a million-
    // piece one 10 while the mouse turns it; at rest every piece is drawn.
    static constexpr std::size_t kDefaultCoarseLimit = 12000;

    void beginPass(const ReliefGrid& grid) override;
    void addSurface(const Quad3D& q) override;
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override;

    // A mesh's triangle, drawn after every four-cornered piece; seen from
    // where a, b, c turn counter-clockwise it shows its front.
    void addTriangle(const Point3D& a, const Point3D& b, const Point3D& c);
    // Room for this many triangles in all, so a large mesh takes its 42
    // bytes a triangle and no more.
    void reserveTriangles(std::size_t triangles);

    std::size_t pieceCount() const { return quadCount() + triangleCount(); }
    bool empty() const { return pieceCount() == 0; }
    // The pieces drawn with four vertices, which come first, and the
    // triangles after them.
    std::size_t quadCount() const { return gridPieces_ + normals_.size(); }
    std::size_t triangleCount() const { return triangleNormals_.size(); }

    // Relief pieces drawn from the heights rather than kept one by one: those
    // of one pass that arrived in its order, before any other piece, with the
    // corners of the grid's tables.
    std::size_t gridPieceCount() const { return gridPieces_; }

    // The box around every corner of every piece; all zero while empty.
    const Point3D& min() const { return min_; }
    const Point3D& max() const { return max_; }
    Point3D centre() const;
    Point3D half() const;

    // Green of a piece under "Simulate transparency": 1.0 at the bottom of the
    // box, 0.2 at its top, by the height of the second corner; 0.6 when the
    // box has no height.
    double transparencyGreen(double p2z) const;

    // The vertices of the pieces [first, first + count): four per piece in
    // outline order P2, P4, P3, P1, three per triangle a b c in the order
    // b, a, c (the outline of the piece c b c a), laid out by firstVertexOf.
    void fillVertices(std::size_t first, std::size_t count, PreviewVertex* out) const;

    // The same for the next at most count pieces from cursor on, which it
    // moves past them; returns how many it wrote, 0 at the end.
    std::size_t fillNext(PieceCursor& cursor, std::size_t count, PreviewVertex* out) const;

    // The relief piece or triangle count above which the coarse level exists,
    // and about the most relief pieces and triangles it may have.
    void setCoarseLimit(std::size_t pieces)
    {
        coarseLimit_ = pieces;
        ++revision_;
    }

    // pixel columns and rows per coarse relief piece; 0 while the relief has
    // no coarse level (too small, or its pieces did not come from a pass).
    std::int32_t coarseStep() const;

    // Whether the scene has a coarse level: a relief with a coarse step, or
    // more triangles than the limit.
    bool hasCoarseLevel() const;

    // pieces of the coarse level, 0 without one: the relief (coarse, or as it
    // is when only the triangles are many), every other four-cornered piece,
    // then the triangles (as they are, or the coarse copy of many).
    std::size_t coarsePieceCount() const;
    // Those of them drawn with four vertices, which come first.
    std::size_t coarseQuadCount() const;

    // The coarse level's vertices, laid out as fillVertices lays them out,
    // handed to take at most chunk pieces at a time: the coarse relief row by
    // row, then the pieces that came without a place in the picture (the box
    // faces) exactly as the full scene draws them, then the triangles.
    void fillCoarseVertices(
        std::size_t chunk,
        const std::function<void(const PreviewVertex* vertices, std::size_t count)>& take) const;

    // Makes the coarse copy of many triangles now, on the caller's thread,
    // rather than at the first upload.
    void prepareCoarseLevel() const;

    // Bumped by every change, so a view knows when its upload is stale.
    std::uint64_t revision() const { return revision_; }

    // Bytes the scene takes in memory: about one per pixel for the heights,
    // 54 per piece kept one by one, 42 per triangle and the coarse copy.
    std::size_t storageBytes() const
    {
        return corners_.capacity() * sizeof(float) + normals_.capacity() * sizeof(Normal16) +
               triangles_.capacity() * sizeof(float) +
               triangleNormals_.capacity() * sizeof(Normal16) + coarseTriangles_.storageBytes() +
               heights_.storageBytes();
    }

    // Frees the storage.
    void clear();

private:
    struct Normal16 {
        std::int16_t n[3];
    };
    // Triangles with their corners in drawing order, 9 floats each, and
    // their normals.
    struct Triangles {
        std::vector<float> corners;
        std::vector<Normal16> normals;
        std::size_t storageBytes() const
        {
            return corners.capacity() * sizeof(float) + normals.capacity() * sizeof(Normal16);
        }
    };
    const Triangles& coarseTriangles() const;
    void widenBox(const Quad3D& q);
    // A piece kept one by one: its corners as floats and its normal.
    static void append(const Quad3D& q, std::vector<float>& corners,
                       std::vector<Normal16>& normals);
    void store(const Quad3D& q);
    bool onGrid(const Quad3D& q, const PieceRef& ref) const;
    void keepGridPiecesOneByOne();
    // Calls visit(c0, c1, row) for the grid pieces from cursor on, each over
    // columns c0 .. c1 of rows row and row + 1, until it returns false.
    template <typename Visit>
    void walkGrid(PieceCursor& cursor, Visit&& visit) const;
    void writePiece(const Quad3D& q, const Point3D& centre, PreviewVertex* out) const;
    void writeOutline(const float* corners, const Normal16& n, const Point3D& centre,
                      PreviewVertex* out) const;
    // corners in the order given; the first one's height sets the green.
    template <int Count>
    void writeCorners(const float* corners, const int (&order)[Count], const Normal16& n,
                      const Point3D& centre, PreviewVertex* out) const;

    std::vector<float> corners_;       // 12 per piece kept one by one: P1, P2, P3, P4
    std::vector<Normal16> normals_;   // one per piece kept one by one
    Point3D min_, max_;
    ReliefHeights heights_;            // of the pass: grid pieces and the coarse level
    std::size_t gridPieces_ = 0;       // drawn from heights_, before the others
    bool gridOpen_ = false;            // whether the next relief piece may join them
    std::vector<std::size_t> loose_;   // kept pieces without a place in the picture
    std::vector<float> triangles_;     // 9 per triangle, in drawing order b, a, c
    std::vector<Normal16> triangleNormals_;
    // The coarse copy of many triangles, made once per revision.
    mutable Triangles coarseTriangles_;
    mutable std::uint64_t coarseTrianglesRevision_ = ~std::uint64_t{0};
    std::size_t coarseLimit_ = kDefaultCoarseLimit;
    std::uint64_t revision_ = 0;
};

}  // namespace korvante
