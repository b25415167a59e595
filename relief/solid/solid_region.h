#pragma once
// Which cells of the picture a watertight solid covers, and the levels of its
// box. Shared by every top surface (the full grid or a simplified one), so the
// walls, ring and bottom fit any of them.
#include <cstdint>
#include <memory>

#include "relief/height_raster.h"
#include "relief/quad.h"
#include "relief/relief_settings.h"
#include "relief/solid/rank_bits.h"

namespace korvante {

class SolidRegion {
public:
    // picture must outlive the region. Throws Error when no solid can be made
    // with these settings: a picture one pixel wide or high, flat-run merging,
    // no cell left, or no thickness under the relief's lowest point.
    SolidRegion(const Picture& picture, const ReliefSettings& settings);

    const Picture& picture() const { return picture_; }
    const ReliefSettings& settings() const { return settings_; }
    const ReliefGrid& grid() const { return grid_; }
    std::int32_t width() const { return width_; }    // pixels per row
    std::int32_t height() const { return height_; }  // pixel rows

    // Cells are (r, c) with 0 <= r < height - 1, 0 <= c < width - 1: the square
    // between pixel centres (r, c) and (r + 1, c + 1). Left out are cells with
    // a white corner when white is ignored, and of two cells that would touch
    // at one corner only, the lower one: slicers weld corners by coordinates,
    // and such a corner would join two pieces through a single point.
    bool cellPresent(std::int32_t r, std::int32_t c) const
    {
        return cells_.test(static_cast<std::uint64_t>(r) * cellsPerRow() + static_cast<std::uint64_t>(c));
    }
    const RankBits& cells() const { return cells_; }
    std::uint64_t cellsPerRow() const { return static_cast<std::uint64_t>(width_ - 1); }

    // Whether the pixel centre (r, c) is a corner of a present cell and of a
    // missing one (or lies on the picture's edge): the edge a top surface
    // follows. A top keeps where that edge turns or meets another and may
    // leave out points along its straight runs.
    bool boundaryPixel(std::int32_t r, std::int32_t c) const;

    // The box ring around the relief (box on with a border wider than 0).
    bool hasRing() const { return ring_; }
    double ringLevel() const { return ringZ_; }      // top of the ring
    double bottomLevel() const { return bottomZ_; }  // flat underside

private:
    const Picture& picture_;
    ReliefSettings settings_;
    ReliefGrid grid_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    RankBits cells_;
    bool ring_ = false;
    double ringZ_ = 0.0;
    double bottomZ_ = 0.0;
};

// One triangle of a top surface by its pixel centres, r * width + c, counter-
// clockwise seen from above.
struct PixelTriangle {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::uint64_t c = 0;
};

// The upper face of the solid over the region's cells. Any triangulation of
// the present cells whose corners are pixel centres will do if its open
// edges run along the region's edge (SolidRegion::boundaryPixel) and its
// vertices include every point where that edge turns or meets another edge;
// along a straight run it may leave out pixels. The walls keep every pixel
// at the bottom and join the top's vertices wherever they are. A top that
// leaves out pixels along the picture's border must not run straight between
// two vertices at the ring's height, where the ring's own vertices would lie
// on its edge.
class SolidTop {
public:
    virtual ~SolidTop() = default;
    virtual std::uint64_t triangleCount() const = 0;
    // Triangles first .. first + count - 1; several threads may read at once.
    virtual void triangles(std::uint64_t first, std::size_t count, PixelTriangle* out) const = 0;
    // Sets the bit r * width + c of every pixel centre a triangle uses.
    virtual void markPixels(RankBits& pixels) const = 0;
    // Whether every boundary pixel is a vertex: the walls then need no
    // search along the edge.
    virtual bool keepsEveryEdgePixel() const { return false; }
};

// The relief as the standard output has it: every present cell as its two
// triangles P1 P3 P4 and P1 P4 P2, split along the P1-P4 diagonal.
class GridTop : public SolidTop {
public:
    explicit GridTop(const SolidRegion& region) : region_(region) {}
    std::uint64_t triangleCount() const override { return 2 * region_.cells().count(); }
    void triangles(std::uint64_t first, std::size_t count, PixelTriangle* out) const override;
    void markPixels(RankBits& pixels) const override;
    bool keepsEveryEdgePixel() const override { return true; }

private:
    const SolidRegion& region_;
};

}  // namespace korvante
