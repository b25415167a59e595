#include "preview/relief_heights.h"

namespace korvante {

void TReliefHeights::Begin(const TReliefGrid& grid)
{
    Clear();
    if (grid.X.size() < 2 || grid.Y.size() < 2 || grid.X.size() > INT32_MAX ||
        grid.Y.size() > INT32_MAX)
        return;
    x_ = grid.X;
    y_ = grid.Y;
    z_ = grid.Z;
    columns_ = static_cast<std::int32_t>(grid.X.size());
    rows_ = static_cast<std::int32_t>(grid.Y.size());
    gray_.assign(grid.X.size() * grid.Y.size(), 0);
    drawn_.assign((grid.X.size() - 1) * (grid.Y.size() - 1), false);
    valid_ = true;
}

void TReliefHeights::Record(const TPieceRef& ref)
{
    if (!valid_)
        return;
    const bool fits = ref.C0 >= 0 && ref.C1 > ref.C0 && ref.C1 < columns_ && ref.R >= 0 &&
                      ref.R + 1 < rows_;
    const bool single = fits && ref.C1 == ref.C0 + 1;
    const bool flat = ref.G1 == ref.G2 && ref.G1 == ref.G3 && ref.G1 == ref.G4;
    if (!fits || !(single || flat)) {
        Clear();
        return;
    }
    if (single) {
        SetGray(ref.C0, ref.R, ref.G1);
        SetGray(ref.C1, ref.R, ref.G2);
        SetGray(ref.C0, ref.R + 1, ref.G3);
        SetGray(ref.C1, ref.R + 1, ref.G4);
    } else {
        for (std::int32_t c = ref.C0; c <= ref.C1; ++c) {
            SetGray(c, ref.R, ref.G1);
            SetGray(c, ref.R + 1, ref.G1);
        }
    }
    const std::size_t row = static_cast<std::size_t>(ref.R) * static_cast<std::size_t>(columns_ - 1);
    for (std::int32_t c = ref.C0; c < ref.C1; ++c)
        drawn_[row + static_cast<std::size_t>(c)] = true;
    ++pieces_;
}

void TReliefHeights::Clear()
{
    std::vector<double>().swap(x_);
    std::vector<double>().swap(y_);
    std::vector<std::uint8_t>().swap(gray_);
    std::vector<bool>().swap(drawn_);
    columns_ = rows_ = 0;
    pieces_ = 0;
    valid_ = false;
}

}  // namespace korvante
