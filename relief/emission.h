#pragma once
// The one door every piece of a pass leaves through: it builds the piece,
// hands it to the consumer and counts it once the consumer has taken it.
#include <cstdint>
#include <vector>

#include "relief/height_raster.h"
#include "relief/quad.h"

namespace korvante {

class Emitter {
public:
    Emitter(QuadConsumer& consumer, const ReliefGrid& grid)
        : consumer_(consumer),
          x_(grid.x.data()),
          y_(grid.y.data()),
          z_(grid.z.data()),
          byRow_(consumer.takesReliefRows())
    {
        if (byRow_)  // at most one piece a column
            row_.resize(grid.x.size());
    }

    // pixel rows r (top) and r + 1 (bottom) of the cells that follow.
    void startRow(std::int32_t r, const Sample* top, const Sample* bottom)
    {
        r_ = r;
        top_ = top;
        bottom_ = bottom;
        y0_ = y_[r];
        y1_ = y_[r + 1];
    }

    const Sample* top() const { return top_; }
    const Sample* bottom() const { return bottom_; }

    // The piece from column c to column c + s between the current two rows.
    void emitCellSpan(std::int32_t c, std::int32_t s)
    {
        const std::int32_t c1 = c + s;
        if (byRow_) {
            // Filled in place: a copy of a PieceRef just put together from
            // single samples waits for them to reach the cache first.
            fill(row_[rowCount_++], c, c1);
            return;
        }
        PieceRef ref;
        fill(ref, c, c1);
        const double x0 = x_[c];
        const double x1 = x_[c1];
        const Quad3D q{{x0, y0_, z_[ref.g1]},
                        {x1, y0_, z_[ref.g2]},
                        {x0, y1_, z_[ref.g3]},
                        {x1, y1_, z_[ref.g4]}};
        consumer_.addReliefPiece(q, ref);
        ++count_;
    }

    // Hands on the pieces kept for the row (by a consumer that takes rows);
    // the pass calls it at the end of every row.
    void finishRow()
    {
        if (rowCount_ == 0)
            return;
        consumer_.addReliefRow(std::span<const PieceRef>(row_.data(), rowCount_));
        count_ += static_cast<std::int64_t>(rowCount_);
        rowCount_ = 0;
    }

    // A box face, corners as given.
    void emitQuad(const Quad3D& q)
    {
        finishRow();
        consumer_.addSurface(q);
        ++count_;
    }

    std::int64_t surfaceCount() const { return count_; }

private:
    void fill(PieceRef& ref, std::int32_t c, std::int32_t c1) const
    {
        ref.c0 = c;
        ref.c1 = c1;
        ref.r = r_;
        ref.g1 = top_[c];
        ref.g2 = top_[c1];
        ref.g3 = bottom_[c];
        ref.g4 = bottom_[c1];
    }

    QuadConsumer& consumer_;
    const double* x_;
    const double* y_;
    const double* z_;
    const Sample* top_ = nullptr;
    const Sample* bottom_ = nullptr;
    std::int32_t r_ = 0;
    double y0_ = 0.0;
    double y1_ = 0.0;
    std::int64_t count_ = 0;
    bool byRow_;
    std::vector<PieceRef> row_;
    std::size_t rowCount_ = 0;
};

}  // namespace korvante
