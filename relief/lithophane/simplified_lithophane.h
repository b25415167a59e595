#pragma once
// A lithophane whose picture surface is the relief mesher's error-bounded
// triangulation of the thickness (simplified_top.h) instead of the full
// grid. The mesher keeps every pixel of the picture's edge, so the border
// (plate_border.h), built pixel by pixel as for the full grid, closes it
// unchanged; a cylinder's seam, which the mesher does not see, keeps its
// full strip of cells.
#include <cstdint>
#include <memory>
#include <vector>

#include "relief/indexed_mesh.h"
#include "relief/lithophane/plate.h"
#include "relief/lithophane/plate_shape.h"

namespace korvante {

class PassObserver;

class SimplifiedLithophaneMesh : public PointwiseMesh {
public:
    // pixels: the kept pixels r * width + c, ascending, the whole edge
    // among them; surface: the picture's triangles as indices into pixels,
    // counter-clockwise seen from the front.
    SimplifiedLithophaneMesh(Plate plate, std::vector<std::uint32_t> pixels,
                             std::vector<MeshTriangle> surface);

    std::uint64_t vertexCount() const override { return pixels_.size() + borderPoints_.size(); }
    std::uint64_t triangleCount() const override { return surface_.size() + closing_.size(); }
    void triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const override;

    const Plate& plate() const { return plate_; }

private:
    Point3D point(std::uint64_t index) const override;

    Plate plate_;
    std::vector<PlateShape::Station> columns_;
    std::vector<std::uint32_t> pixels_;
    std::vector<Point3D> borderPoints_;
    // Apart, so that closing the surface never moves its triangles, the
    // bulk of the mesh.
    std::vector<MeshTriangle> surface_;
    std::vector<MeshTriangle> closing_;  // the seam's, then the border's
};

struct SimplifiedLithophane {
    std::unique_ptr<SimplifiedLithophaneMesh> mesh;  // null when cancelled
    // The largest distance in thickness of a pixel centre from the surface,
    // along the normal from the back.
    double errorReached = 0.0;
    bool cancelled = false;
};

// Simplifies within settings.lithophane.maxError (output units). Throws
// Error when the picture and settings make no plate.
SimplifiedLithophane buildSimplifiedLithophane(const Picture& picture, const ReliefSettings& settings,
                                               PassObserver* observer = nullptr);

}  // namespace korvante
