#pragma once
// Closedness checks of an IndexedMesh, written apart from the solid's own
// code: directed edges, degenerate triangles, welded positions, shells and
// the enclosed volume.
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "relief/indexed_mesh.h"

namespace korvante::testing {

struct MeshReport {
    std::uint64_t triangles = 0;
    std::uint64_t vertices = 0;
    std::uint64_t unmatchedEdges = 0;   // a->b without exactly one b->a
    std::uint64_t repeatedEdges = 0;    // a->b used more than once
    std::uint64_t degenerate = 0;       // zero area by the float coordinates
    std::uint64_t sharedPositions = 0;  // vertices with the position of another
    std::uint64_t shells = 0;
    double volume = 0.0;                // from the float coordinates
};

inline MeshReport inspectMesh(const IndexedMesh& mesh)
{
    MeshReport report;
    report.triangles = mesh.triangleCount();
    report.vertices = mesh.vertexCount();
    std::vector<MeshVertex> v(report.vertices);
    mesh.vertices(0, v.size(), v.data());
    std::vector<MeshTriangle> t(report.triangles);
    mesh.triangles(0, t.size(), t.data());

    std::set<std::tuple<float, float, float>> positions;
    for (const MeshVertex& p : v)
        positions.insert({p.x, p.y, p.z});
    report.sharedPositions = v.size() - positions.size();

    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    std::vector<std::uint32_t> parent(v.size());
    std::iota(parent.begin(), parent.end(), 0u);
    auto find = [&parent](std::uint32_t x) {
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    for (const MeshTriangle& tri : t) {
        const std::array<std::uint32_t, 3> k{tri.a, tri.b, tri.c};
        for (int i = 0; i < 3; ++i)
            ++edges[{k[i], k[(i + 1) % 3]}];
        parent[find(tri.a)] = find(tri.b);
        parent[find(tri.b)] = find(tri.c);
        const MeshVertex &a = v[tri.a], &b = v[tri.b], &c = v[tri.c];
        const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
        const double wx = double(c.x) - a.x, wy = double(c.y) - a.y, wz = double(c.z) - a.z;
        const double nx = uy * wz - uz * wy, ny = uz * wx - ux * wz, nz = ux * wy - uy * wx;
        if (nx == 0.0 && ny == 0.0 && nz == 0.0)
            ++report.degenerate;
        report.volume += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) -
                          double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                          double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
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
    for (const MeshTriangle& tri : t)
        roots.insert(find(tri.a));
    report.shells = roots.size();
    return report;
}

}  // namespace korvante::testing
