#pragma once
// One surface piece and the consumers that receive the pieces of a pass.
#include <cstdint>
#include <span>
#include <vector>

namespace korvante {

struct Point3D {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// Corners in the order (u=0,v=0), (u=1,v=0), (u=0,v=1), (u=1,v=1): P1 and P4
// are opposite. For a relief piece P1 is upper-left on the picture, P2
// upper-right, P3 lower-left, P4 lower-right.
struct Quad3D {
    Point3D p1, p2, p3, p4;
};

// The coordinate tables of one pass: X of every column, Y of every row, Z of
// every level a sample can take. Every relief corner is one of these values,
// which lets a writer format each distinct coordinate once.
struct ReliefGrid {
    std::vector<double> x;  // per pixel column, size W
    std::vector<double> y;  // per pixel row, size H
    std::vector<double> z;  // per level, size of the picture's level count
};

// Where a relief piece comes from: columns C0 and C1 (= C0 + span), rows R and
// R + 1, and the samples of its corners P1..P4.
struct PieceRef {
    std::int32_t c0 = 0;
    std::int32_t c1 = 0;
    std::int32_t r = 0;
    std::uint16_t g1 = 0, g2 = 0, g3 = 0, g4 = 0;
};
// Filled in place for every piece on the pass's thread and copied in bulk by
// the writers: a field more is felt in every row.
static_assert(sizeof(PieceRef) == 20);

// Receives every piece of a pass, relief pieces first (row by row, left to
// right), then the box faces. A consumer copies what it wants to keep.
class QuadConsumer {
public:
    virtual ~QuadConsumer() = default;

    // Once, before the first piece.
    virtual void beginPass(const ReliefGrid& grid) { (void)grid; }

    // Every piece; box faces come only through here.
    virtual void addSurface(const Quad3D& q) = 0;

    // A relief piece with its origin in the picture; q holds the same corners
    // as the grid lookups of ref. Consumers that gain nothing from the origin
    // keep the default.
    virtual void addReliefPiece(const Quad3D& q, const PieceRef& ref)
    {
        (void)ref;
        addSurface(q);
    }

    // Whether relief pieces come by origin alone, a row at a time, through
    // addReliefRow instead of addReliefPiece: for a consumer that finds the
    // corners in the tables of beginPass, which spares the pass's thread a
    // call and a copy of the corners per piece. Asked once, before the first
    // piece.
    virtual bool takesReliefRows() const { return false; }

    // The relief pieces of a row in their order, each the grid lookups of its
    // ref; only when takesReliefRows().
    virtual void addReliefRow(std::span<const PieceRef> refs) { (void)refs; }
};

}  // namespace korvante
