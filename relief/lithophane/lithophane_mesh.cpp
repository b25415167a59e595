/*
 * Serves a plate as a mesh without storing its surface. Vertices are numbered pixels first, row by
 * row as r * width + c, then the border's points. Triangles are numbered the surface's first, two
 * per cell, then the border's. The border is built to number its own points from pixels_ on, so
 * both lists share one index space.
 */
#include "relief/lithophane/lithophane_mesh.h"

#include <limits>

#include "relief/errors.h"

namespace korvante {

LithophaneMesh::LithophaneMesh(const Picture& picture, const ReliefSettings& settings)
    : plate_(picture, settings)
{
    const auto w = static_cast<std::uint64_t>(plate_.width);
    const auto h = static_cast<std::uint64_t>(plate_.height);
    pixels_ = w * h;
    // On a cylinder the cell after the last column closes the ring, so a row has as many cells as
    // pixels.
    cellsPerRow_ = plate_.wraps ? w : w - 1;
    // For example a flat plate 4 by 3 pixels has 3 cells a row over 2 rows, 12 surface triangles.
    surfaceCount_ = 2 * cellsPerRow_ * (h - 1);
    // The border's vertices are about twice the edge's pixels, a few per
    // column of a framed row.
    if (pixels_ + 8 * (w + h) > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(Problem(ProblemId::SolidTooManyVertices, pixels_ + 8 * (w + h)));
    for (double s : plate_.columnS)
        columns_.push_back(plate_.shape.station(s));
    border_ = buildPlateBorder(plate_, static_cast<std::uint32_t>(pixels_));
}

Point3D LithophaneMesh::pixelPoint(std::uint64_t index) const
{
    const auto w = static_cast<std::uint64_t>(plate_.width);
    const auto r = static_cast<std::int32_t>(index / w);
    const auto c = static_cast<std::int32_t>(index % w);
    return PlateShape::at(columns_[static_cast<std::size_t>(c)], plate_.shape.up(),
                          plate_.rowT[static_cast<std::size_t>(r)], plate_.thickness(r, c));
}

Point3D LithophaneMesh::point(std::uint64_t index) const
{
    // Indices below pixels_ are pixels; the rest index the border's points.
    return index < pixels_ ? pixelPoint(index) : border_.points[static_cast<std::size_t>(index - pixels_)];
}

MeshTriangle LithophaneMesh::surfaceTriangle(std::uint64_t index) const
{
    // Each cell is split along its diagonal from top left to bottom right.
    const std::uint64_t cell = index / 2;
    const auto w = static_cast<std::uint64_t>(plate_.width);
    const std::uint64_t r = cell / cellsPerRow_;
    const std::uint64_t c = cell % cellsPerRow_;
    // Only a wrapped plate reaches c + 1 == w; its last cell joins column 0.
    const std::uint64_t c1 = c + 1 == w ? 0 : c + 1;
    const auto a = static_cast<std::uint32_t>(r * w + c);
    const auto b = static_cast<std::uint32_t>(r * w + c1);
    const auto cc = static_cast<std::uint32_t>((r + 1) * w + c1);
    const auto d = static_cast<std::uint32_t>((r + 1) * w + c);
    // With w 4 and a flat plate, index 7 is cell 3, row 1, column 0: a 4, b 5, cc 9, d 8, and
    // being odd gives {4, 9, 5}.
    return index % 2 == 0 ? MeshTriangle{a, d, cc} : MeshTriangle{a, cc, b};
}

void LithophaneMesh::triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t k = first + i;
        out[i] = k < surfaceCount_ ? surfaceTriangle(k)
                                   : border_.triangles[static_cast<std::size_t>(k - surfaceCount_)];
    }
}

void LithophaneMesh::trianglePoints(std::uint64_t first, std::size_t count,
                                    std::array<Point3D, 3>* out) const
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t k = first + i;
        const MeshTriangle t = k < surfaceCount_ ? surfaceTriangle(k)
                                                 : border_.triangles[static_cast<std::size_t>(k - surfaceCount_)];
        out[i] = {point(t.a), point(t.b), point(t.c)};
    }
}

}  // namespace korvante
