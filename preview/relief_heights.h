#pragma once
// What the preview keeps of a pass's relief: the sample of every pixel a
// reported piece touches, which cells were drawn and which of them continue a
// merged run, about one byte per pixel for a picture of up to 256 levels and
// two for more. The pieces themselves and a coarser
// copy of the relief are built from it later without a second pass.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "relief/height_raster.h"
#include "relief/quad.h"

namespace korvante {

class ReliefHeights {
public:
    // Takes the coordinate tables and the size of a pass. A grid without
    // cells keeps nothing.
    void begin(const ReliefGrid& grid);

    // records one relief piece. A merged run is flat, so every pixel along it
    // takes its sample. A piece that does not fit the grid, or a merged run that
    // is not flat, leaves the pixels in between unknown: the record is given
    // up then (valid() false), since a coarse copy would have holes.
    void record(const PieceRef& ref);

    // Whether ref comes after every recorded piece in the pass's order (row
    // by row, left to right) and agrees with the sample of every pixel it
    // shares with them: then piece() gives back exactly what was recorded.
    bool follows(const PieceRef& ref) const;

    bool valid() const { return valid_; }
    std::int32_t columns() const { return columns_; }  // pixels across
    std::int32_t rows() const { return rows_; }        // pixels down
    std::size_t pieces() const { return pieces_; }     // relief pieces recorded

    // Whether a recorded piece covers the cell right of and below pixel (c, r).
    bool cellDrawn(std::int32_t c, std::int32_t r) const
    {
        return drawn_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_ - 1) +
                      static_cast<std::size_t>(c)];
    }

    // Whether cell (c, r) belongs to the same merged run as the cell left of it.
    bool joinedLeft(std::int32_t c, std::int32_t r) const
    {
        return joined_[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_ - 1) +
                       static_cast<std::size_t>(c)];
    }

    // The recorded piece over columns c0 .. c1 of rows r and r + 1.
    Quad3D piece(std::int32_t c0, std::int32_t c1, std::int32_t r) const
    {
        return {corner(c0, r), corner(c1, r), corner(c0, r + 1), corner(c1, r + 1)};
    }

    // The point of the grid's tables at pixel (c, r) with sample s, which
    // lies inside the tables (as fits() tells of a piece's corners).
    Point3D point(std::int32_t c, std::int32_t r, Sample s) const
    {
        return {x_[static_cast<std::size_t>(c)], y_[static_cast<std::size_t>(r)], z_[s]};
    }

    // The relief point at pixel (c, r); meaningful where a drawn cell touches it.
    Point3D corner(std::int32_t c, std::int32_t r) const
    {
        return point(c, r, sample(c, r));
    }

    std::size_t storageBytes() const
    {
        return (x_.capacity() + y_.capacity() + z_.capacity()) * sizeof(double) +
               samples_.storageBytes() + (drawn_.capacity() + joined_.capacity()) / 8;
    }

    // Frees the storage; valid() is false afterwards.
    void clear();

private:
    void setSample(std::int32_t c, std::int32_t r, Sample s) { samples_.set(c, r, s); }
    // Whether ref's columns, rows and levels lie inside the tables.
    bool fits(const PieceRef& ref) const;

    std::vector<double> x_, y_, z_;
    HeightRaster samples_;            // one per pixel, of the grid's levels
    std::vector<bool> drawn_;         // one per cell
    std::vector<bool> joined_;        // one per cell: continues the run on its left
    bool known(std::int32_t c, std::int32_t r) const;
    Sample sample(std::int32_t c, std::int32_t r) const { return samples_.at(c, r); }
    std::int32_t lastRow_ = -1;       // where the last recorded piece lies
    std::int32_t lastEnd_ = 0;
    std::int32_t columns_ = 0;
    std::int32_t rows_ = 0;
    std::size_t pieces_ = 0;
    bool valid_ = false;
};

}  // namespace korvante
