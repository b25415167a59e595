/*
 * Works out a lithophane's figures from the model a save would write. Its triangle and vertex
 * counts and bounding box come from that mesh. The thickness range and the extras come from a
 * Plate built separately from the same normalised settings.
 */
#include "relief/lithophane/lithophane_figures.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "relief/lithophane/plate.h"
#include "relief/model.h"
#include "relief/settings_rules.h"

namespace korvante {

LithophaneFigures lithophaneFigures(const Picture& picture, const ReliefSettings& chosen)
{
    const ReliefSettings settings = normaliseSettings(chosen).settings;
    // The model a save writes, simplified when the settings ask for it.
    const ModelBuild build = buildModel(picture, settings);
    const IndexedMesh& mesh = build.model->mesh();
    LithophaneFigures f;
    f.triangles = static_cast<std::int64_t>(mesh.triangleCount());
    f.vertices = static_cast<std::int64_t>(mesh.vertexCount());
    // The box starts inside out, so the first point sets both corners.
    constexpr double kFar = std::numeric_limits<double>::max();
    f.low = {kFar, kFar, kFar};
    f.high = {-kFar, -kFar, -kFar};
    // Points are read 16384 at a time, so a picture of millions of pixels never needs all its
    // points in memory at once.
    std::vector<Point3D> chunk(1 << 14);
    for (std::uint64_t first = 0; first < mesh.vertexCount(); first += chunk.size()) {
        // The last chunk holds only the vertices that are left.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), mesh.vertexCount() - first));
        mesh.points(first, n, chunk.data());
        for (std::size_t i = 0; i < n; ++i) {
            const Point3D& p = chunk[i];
            f.low = {std::min(f.low.x, p.x), std::min(f.low.y, p.y), std::min(f.low.z, p.z)};
            f.high = {std::max(f.high.x, p.x), std::max(f.high.y, p.y), std::max(f.high.z, p.z)};
        }
    }
    const Plate plate(picture, settings);
    f.thinnest = kFar;
    f.thickest = 0.0;
    // Thickness is looked up under every pixel, so these are the picture's own extremes, not the
    // frame's.
    for (std::int32_t r = 0; r < plate.height; ++r)
        for (std::int32_t c = 0; c < plate.width; ++c) {
            f.thinnest = std::min(f.thinnest, plate.thickness(r, c));
            f.thickest = std::max(f.thickest, plate.thickness(r, c));
        }
    f.band = plate.band;
    f.cornerRadius = plate.cornerRadius;
    if (plate.foot) {
        // The foot's depth is its front less its back, both measured along w.
        f.standDepth = plate.foot->front - plate.foot->back;
        f.standHeight = plate.foot->height;
    }
    if (plate.tab)
        f.hangerHole = 2.0 * plate.tab->holeRadius;
    return f;
}

}  // namespace korvante
