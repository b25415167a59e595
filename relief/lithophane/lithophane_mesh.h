#pragma once
// A lithophane as an indexed mesh. The picture's surface, nearly all of the
// triangles, is worked out from the raster by index when a range is read;
// only the border (plate_border.h) is held, so memory stays near the
// picture's own.
#include <array>
#include <cstdint>
#include <vector>

#include "relief/indexed_mesh.h"
#include "relief/lithophane/plate.h"
#include "relief/lithophane/plate_border.h"

namespace korvante {

class LithophaneMesh : public PointwiseMesh {
public:
    // Throws Error when the picture and settings make no plate.
    LithophaneMesh(const Picture& picture, const ReliefSettings& settings);

    std::uint64_t vertexCount() const override { return pixels_ + border_.points.size(); }
    std::uint64_t triangleCount() const override { return surfaceCount_ + border_.triangles.size(); }
    void triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const override;
    void trianglePoints(std::uint64_t first, std::size_t count,
                        std::array<Point3D, 3>* out) const override;

    const Plate& plate() const { return plate_; }

private:
    Point3D pixelPoint(std::uint64_t index) const;
    Point3D point(std::uint64_t index) const override;
    MeshTriangle surfaceTriangle(std::uint64_t index) const;

    Plate plate_;
    std::vector<PlateShape::Station> columns_;  // of each pixel column
    std::uint64_t pixels_ = 0;
    std::uint64_t cellsPerRow_ = 0;
    std::uint64_t surfaceCount_ = 0;
    PlateBorder border_;
};

}  // namespace korvante
