#pragma once
// The relief closed into a watertight solid: its top (the relief, or any
// SolidTop), vertical walls down every open edge, the box ring with the
// steps that join it to the relief's edge, and a flat bottom. Every edge is
// shared by exactly two triangles running it in opposite directions, and no
// two vertices share a position, so slicers that weld by coordinates see the
// same closed surface.
//
// Nothing of the mesh is held: vertices and triangles are worked out from
// grid positions when a range is read, with one bit per position and one
// count per row of the walls and bottom, so memory stays near the picture's.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "relief/indexed_mesh.h"
#include "relief/quad.h"
#include "relief/solid/rank_bits.h"
#include "relief/solid/solid_region.h"

namespace korvante {

class WatertightSolid : public IndexedMesh {
public:
    // The solid with the relief's full grid as its top. Throws Error when the
    // settings give no solid (see SolidRegion).
    WatertightSolid(const Picture& picture, const ReliefSettings& settings);
    // The solid over region with another top surface.
    WatertightSolid(std::unique_ptr<SolidRegion> region, std::unique_ptr<SolidTop> top);
    ~WatertightSolid() override;

    std::uint64_t vertexCount() const override { return vertexCount_; }
    std::uint64_t triangleCount() const override { return topCount_ + bandStart_.back(); }
    void vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const override;
    void triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const override;

    // The vertices and the corners of triangles in the pass's own doubles, so
    // writers that print more than a float holds write what the standard
    // output writes for the same corner.
    void points(std::uint64_t first, std::size_t count, Point3D* out) const override;
    void trianglePoints(std::uint64_t first, std::size_t count,
                        std::array<Point3D, 3>* out) const override;

    const SolidRegion& region() const { return *region_; }
    // The top's triangles come first; the walls, ring and bottom follow.
    std::uint64_t topTriangleCount() const { return topCount_; }

    // Every X (Y) a vertex can have, in increasing order; every Z a relief
    // vertex has. A writer that prints coordinates checks with them that no
    // two vertices print alike.
    std::vector<double> xValues() const;
    std::vector<double> yValues() const;
    std::vector<double> reliefLevels() const;

    // A vertex: its grid position, with -1 and width (height) the box's outer
    // edge, and whether it is on the relief, the ring's top or the bottom.
    enum class Level : std::uint8_t { Relief, Ring, Bottom };
    struct Corner {
        std::int32_t r = 0;
        std::int32_t c = 0;
        Level level = Level::Relief;
    };
    using CornerTriangle = std::array<Corner, 3>;

private:
    void build();
    std::uint64_t extendedIndex(std::int32_t r, std::int32_t c) const
    {
        return static_cast<std::uint64_t>(r + 1) * static_cast<std::uint64_t>(width_ + 2) +
               static_cast<std::uint64_t>(c + 1);
    }
    bool present(std::int32_t r, std::int32_t c) const;
    // Presence of the real cells (r, c), (r, c + 1), ... as bits.
    std::uint64_t cellBits(std::int32_t r, std::int32_t c) const
    {
        return region_->cells().bitsFrom(static_cast<std::uint64_t>(r) * region_->cellsPerRow() +
                                         static_cast<std::uint64_t>(c));
    }
    bool isRing(std::int32_t r, std::int32_t c) const;
    bool touchesRing(std::int32_t r, std::int32_t c) const;
    bool reliefVertex(std::int32_t r, std::int32_t c) const;
    float reliefZ(std::int32_t r, std::int32_t c) const;

    template <typename Sink>
    void band(std::int32_t b, Sink&& sink) const;
    template <typename ChainOf, typename Sink>
    void joinLongEdge(std::int32_t r0, std::int32_t c0, std::int32_t r1, std::int32_t c1,
                      const ChainOf& from, const ChainOf& to, bool fromLeft, bool reliefHigh,
                      Sink& sink) const;
    // The nearest relief vertex on grid row (alongRow) or column line, at or
    // before (after) position at along it.
    std::int32_t keptAlong(bool alongRow, std::int32_t line, std::int32_t at, bool before) const;
    template <typename Sink>
    void boundary(std::int32_t r0, std::int32_t c0, std::int32_t r1, std::int32_t c1, bool aPresent,
                  bool aRing, bool bPresent, bool bRing, Sink& sink) const;
    void cornerTriangles(std::uint64_t first, std::size_t count,
                         std::vector<CornerTriangle>& out) const;
    // convert(i, triangle) for the triangles first + i, i < count.
    template <typename Convert>
    void eachCornerTriangle(std::uint64_t first, std::size_t count, Convert convert) const;
    std::uint32_t indexOf(const Corner& corner) const;
    Point3D pointOf(const Corner& corner) const;
    double xOf(std::int32_t c) const;
    double yOf(std::int32_t r) const;
    Corner cornerOfVertex(std::uint64_t index) const;

    std::unique_ptr<SolidRegion> region_;
    std::unique_ptr<SolidTop> top_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    RankBits reliefVertices_;  // by pixel, r * width + c
    // The same by c * height + r, for a top that leaves out edge pixels: the
    // kept ones along a column are neighbours here.
    RankBits columnVertices_;
    RankBits ringVertices_;    // by extended position
    RankBits bottomVertices_;  // by extended position
    std::uint64_t vertexCount_ = 0;
    std::uint64_t topCount_ = 0;
    // Triangles of the walls, ring and bottom before each band; a band b holds
    // the edges along grid row b and everything between rows b and b + 1.
    std::vector<std::uint64_t> bandStart_;
};

}  // namespace korvante
