#pragma once
// One surface piece and the consumers that receive the pieces of a pass.
#include <array>
#include <cstdint>
#include <vector>

namespace korvante {

struct TPoint3D {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// Corners in the order (u=0,v=0), (u=1,v=0), (u=0,v=1), (u=1,v=1): P1 and P4
// are opposite. For a relief piece P1 is upper-left on the picture, P2
// upper-right, P3 lower-left, P4 lower-right.
struct TQuad3D {
    TPoint3D P1, P2, P3, P4;
};

enum class TOutputKind { okPreview, okIges, okStlAscii, okStlBinary };

// The save dialog's filter index: 2 STL ASCII, 3 STL binary, anything else
// (1 IGES, 4 "All") IGES; without a file it is the preview.
TOutputKind OutputKindFor(bool toFile, int filterIndex);

// The coordinate tables of one pass: X of every column, Y of every row, Z of
// every gray value. Every relief corner is one of these values, which lets a
// writer format each distinct coordinate once.
struct TReliefGrid {
    std::vector<double> X;    // per pixel column, size W
    std::vector<double> Y;    // per pixel row, size H
    std::array<double, 256> Z{};  // per gray value
};

// Where a relief piece comes from: columns C0 and C1 (= C0 + span), rows R and
// R + 1, and the gray values of its corners P1..P4.
struct TPieceRef {
    std::int32_t C0 = 0;
    std::int32_t C1 = 0;
    std::int32_t R = 0;
    std::uint8_t G1 = 0, G2 = 0, G3 = 0, G4 = 0;
};

// Receives every piece of a pass, relief pieces first (row by row, left to
// right), then the box faces. A consumer copies what it wants to keep.
class QuadConsumer {
public:
    virtual ~QuadConsumer() = default;

    // Once, before the first piece.
    virtual void BeginPass(const TReliefGrid& grid) { (void)grid; }

    // Every piece; box faces come only through here.
    virtual void AddSurface(const TQuad3D& q) = 0;

    // A relief piece with its origin in the picture; q holds the same corners
    // as the grid lookups of ref. Consumers that gain nothing from the origin
    // keep the default.
    virtual void AddReliefPiece(const TQuad3D& q, const TPieceRef& ref)
    {
        (void)ref;
        AddSurface(q);
    }
};

}  // namespace korvante
