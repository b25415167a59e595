#pragma once
// The one door every piece of a pass leaves through: it builds the piece,
// hands it to the consumer and counts it once the consumer has taken it.
#include <cstdint>

#include "relief/quad.h"

namespace korvante {

class TEmitter {
public:
    TEmitter(QuadConsumer& consumer, const TReliefGrid& grid)
        : consumer_(consumer), x_(grid.X.data()), y_(grid.Y.data()), z_(grid.Z.data())
    {
    }

    // Pixel rows r (top) and r + 1 (bottom) of the cells that follow.
    void StartRow(std::int32_t r, const std::uint8_t* top, const std::uint8_t* bottom)
    {
        r_ = r;
        top_ = top;
        bottom_ = bottom;
        y0_ = y_[r];
        y1_ = y_[r + 1];
    }

    const std::uint8_t* Top() const { return top_; }
    const std::uint8_t* Bottom() const { return bottom_; }

    // The piece from column c to column c + s between the current two rows.
    void EmitCellSpan(std::int32_t c, std::int32_t s)
    {
        const std::int32_t c1 = c + s;
        TPieceRef ref;
        ref.C0 = c;
        ref.C1 = c1;
        ref.R = r_;
        ref.G1 = top_[c];
        ref.G2 = top_[c1];
        ref.G3 = bottom_[c];
        ref.G4 = bottom_[c1];
        const double x0 = x_[c];
        const double x1 = x_[c1];
        const TQuad3D q{{x0, y0_, z_[ref.G1]},
                        {x1, y0_, z_[ref.G2]},
                        {x0, y1_, z_[ref.G3]},
                        {x1, y1_, z_[ref.G4]}};
        consumer_.AddReliefPiece(q, ref);
        ++count_;
    }

    // A box face, corners as given.
    void EmitQuad(const TQuad3D& q)
    {
        consumer_.AddSurface(q);
        ++count_;
    }

    std::int64_t SurfaceCount() const { return count_; }

private:
    QuadConsumer& consumer_;
    const double* x_;
    const double* y_;
    const double* z_;
    const std::uint8_t* top_ = nullptr;
    const std::uint8_t* bottom_ = nullptr;
    std::int32_t r_ = 0;
    double y0_ = 0.0;
    double y1_ = 0.0;
    std::int64_t count_ = 0;
};

}  // namespace korvante
