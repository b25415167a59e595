#pragma once
// What the preview keeps of a pass's relief besides its pieces: the gray of
// every pixel a reported piece touches and which cells were drawn, about one
// byte per pixel. A coarser copy of the relief is built from it later without
// a second pass.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "relief/quad.h"

namespace korvante {

class TReliefHeights {
public:
    // Takes the coordinate tables and the size of a pass. A grid without
    // cells keeps nothing.
    void Begin(const TReliefGrid& grid);

    // Records one relief piece. A merged run is flat, so every pixel along it
    // takes its gray. A piece that does not fit the grid, or a merged run that
    // is not flat, leaves the pixels in between unknown: the record is given
    // up then (Valid() false), since a coarse copy would have holes.
    void Record(const TPieceRef& ref);

    bool Valid() const { return valid_; }
    std::int32_t Columns() const { return columns_; }  // pixels across
    std::int32_t Rows() const { return rows_; }        // pixels down
    std::size_t Pieces() const { return pieces_; }     // relief pieces recorded

    // Whether a recorded piece covers the cell right of and below pixel (c, r).
    bool CellDrawn(std::int32_t c, std::int32_t r) const
    {
        return drawn_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_ - 1) +
                      static_cast<std::size_t>(c)];
    }

    // The relief point at pixel (c, r); meaningful where a drawn cell touches it.
    TPoint3D Corner(std::int32_t c, std::int32_t r) const
    {
        const std::uint8_t g =
            gray_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
                  static_cast<std::size_t>(c)];
        return {x_[static_cast<std::size_t>(c)], y_[static_cast<std::size_t>(r)], z_[g]};
    }

    std::size_t StorageBytes() const
    {
        return (x_.capacity() + y_.capacity()) * sizeof(double) + (valid_ ? sizeof(z_) : 0) +
               gray_.capacity() + drawn_.capacity() / 8;
    }

    // Frees the storage; Valid() is false afterwards.
    void Clear();

private:
    void SetGray(std::int32_t c, std::int32_t r, std::uint8_t g)
    {
        gray_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) +
              static_cast<std::size_t>(c)] = g;
    }

    std::vector<double> x_, y_;
    std::array<double, 256> z_{};
    std::vector<std::uint8_t> gray_;  // one per pixel
    std::vector<bool> drawn_;         // one per cell
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::size_t pieces_ = 0;
    bool valid_ = false;
};

}  // namespace korvante
