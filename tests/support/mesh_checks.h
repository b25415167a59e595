#pragma once
// Closedness checks of a triangle mesh, written apart from the solid's own
// code: directed edges, degenerate triangles, welded positions, shells and
// the enclosed volume; and the volume a watertight relief must have.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "relief/height_raster.h"
#include "relief/indexed_mesh.h"
#include "relief/mapping.h"
#include "relief/relief_settings.h"

namespace korvante::testing {

using Position = std::array<double, 3>;

struct MeshReport {
    std::uint64_t triangles = 0;
    std::uint64_t vertices = 0;
    std::uint64_t unmatchedEdges = 0;   // a->b without as many b->a
    std::uint64_t repeatedEdges = 0;    // a->b used more than once
    std::uint64_t degenerate = 0;       // zero area
    std::uint64_t sharedPositions = 0;  // vertices at the position of another
    std::uint64_t shells = 0;
    double volume = 0.0;
};

inline MeshReport inspectIndexed(const std::vector<Position>& v,
                                 const std::vector<std::array<std::uint32_t, 3>>& t)
{
    MeshReport report;
    report.triangles = t.size();
    report.vertices = v.size();
    report.sharedPositions = v.size() - std::set<Position>(v.begin(), v.end()).size();

    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    std::vector<std::uint32_t> parent(v.size());
    std::iota(parent.begin(), parent.end(), 0u);
    auto find = [&parent](std::uint32_t x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    for (const auto& k : t) {
        for (int i = 0; i < 3; ++i)
            ++edges[{k[i], k[(i + 1) % 3]}];
        parent[find(k[0])] = find(k[1]);
        parent[find(k[1])] = find(k[2]);
        const Position &a = v[k[0]], &b = v[k[1]], &c = v[k[2]];
        const double ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
        const double wx = c[0] - a[0], wy = c[1] - a[1], wz = c[2] - a[2];
        if (uy * wz - uz * wy == 0.0 && uz * wx - ux * wz == 0.0 && ux * wy - uy * wx == 0.0)
            ++report.degenerate;
        report.volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                          a[2] * (b[0] * c[1] - b[1] * c[0])) /
                         6.0;
    }
    for (const auto& [edge, n] : edges) {
        if (n > 1)
            ++report.repeatedEdges;
        const auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != n)
            ++report.unmatchedEdges;
    }
    std::set<std::uint32_t> roots;
    for (const auto& k : t)
        roots.insert(find(k[0]));
    report.shells = roots.size();
    return report;
}

// A mesh with shared vertices, its float coordinates as files hold them.
inline MeshReport inspectMesh(const IndexedMesh& mesh)
{
    std::vector<MeshVertex> mv(mesh.vertexCount());
    mesh.vertices(0, mv.size(), mv.data());
    std::vector<MeshTriangle> mt(mesh.triangleCount());
    mesh.triangles(0, mt.size(), mt.data());
    std::vector<Position> v;
    for (const MeshVertex& p : mv)
        v.push_back({p.x, p.y, p.z});
    std::vector<std::array<std::uint32_t, 3>> t;
    for (const MeshTriangle& k : mt)
        t.push_back({k.a, k.b, k.c});
    return inspectIndexed(v, t);
}

// Separate triangles (as STL holds them), welded by exact coordinates as
// slicers do.
inline MeshReport inspectSoup(const std::vector<std::array<Position, 3>>& soup)
{
    std::map<Position, std::uint32_t> index;
    std::vector<Position> v;
    std::vector<std::array<std::uint32_t, 3>> t;
    for (const auto& tri : soup) {
        std::array<std::uint32_t, 3> k{};
        for (int i = 0; i < 3; ++i) {
            const auto [it, added] = index.try_emplace(tri[i], static_cast<std::uint32_t>(v.size()));
            if (added)
                v.push_back(tri[i]);
            k[i] = it->second;
        }
        t.push_back(k);
    }
    return inspectIndexed(v, t);
}

// The volume of a watertight relief from the picture: every present cell is
// two triangular prisms from the relief down to the bottom, the ring (box on,
// border above 0) a frame of the box's height.
inline double expectedSolidVolume(const Picture& p, const ReliefSettings& s,
                                  const std::function<bool(int r, int c)>& cellPresent)
{
    const ReliefDimensions& d = s.dimensions;
    const double bottom = s.embossed ? -d.boxDepth : d.reliefDepth - d.boxDepth;
    const std::int32_t w = p.raster.width();
    const std::int32_t h = p.raster.height();
    auto z = [&](std::int32_t r, std::int32_t c) {
        return sampleToZ(p.raster.at(c, r), p.minGray, p.maxGray, lowLevelsHigh(p, s), d.reliefDepth) -
               bottom;
    };
    double volume = 0.0;
    for (std::int32_t r = 0; r + 1 < h; ++r)
        for (std::int32_t c = 0; c + 1 < w; ++c) {
            if (!cellPresent(r, c))
                continue;
            const double dx = columnToX(c + 1, w, d.width) - columnToX(c, w, d.width);
            const double dy = rowToY(r, h, d.width, p.aspectRatio) -
                              rowToY(r + 1, h, d.width, p.aspectRatio);
            const double half = dx * dy / 2.0;
            volume += half * (z(r, c) + z(r + 1, c) + z(r + 1, c + 1)) / 3.0;
            volume += half * (z(r, c) + z(r + 1, c + 1) + z(r, c + 1)) / 3.0;
        }
    if (s.closedBox && d.borderWidth > 0.0) {
        const double ym = d.width / p.aspectRatio;
        const double ring = (d.width + 2 * d.borderWidth) * (ym + 2 * d.borderWidth) - d.width * ym;
        volume += ring * ((s.embossed ? 0.0 : d.reliefDepth) - bottom);
    }
    return volume;
}

}  // namespace korvante::testing
