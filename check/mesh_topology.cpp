/*
 * Welds triangle corners into shared vertex indices by their exact coordinate bits, and reports
 * open, non-manifold and flipped edges, shells and enclosed volume. addTriangle is called once per
 * triangle. It welds each corner through the open-addressing table slots_, appends the three
 * indices to corners_, adds the triangle's signed volume and counts degenerate triangles. finish
 * comes last. It frees the table and files every edge under its lower vertex by counting sort, so
 * it can classify each edge by how many triangles use it and in which direction. It then joins
 * vertices with a union-find to count shells.
 */
#include "check/mesh_topology.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace korvante {
namespace {

// Marks a free slot in slots_. A welded vertex's index never reaches this value, because indices
// stay below kMaxVertices.
constexpr std::uint32_t kEmpty = 0xffffffffu;
// Edge entries keep the direction in the top bit, so vertex indices stay below.
constexpr std::uint32_t kMaxVertices = 0x7fffffffu;

// Gives the float's bit pattern, so welding compares coordinates exactly: two corners weld only
// when all three patterns match, and no tolerance merges near neighbours.
std::uint32_t bits(float value)
{
    // 0 and -0 are one coordinate to a reader comparing numbers.
    if (value == 0.0f)
        value = 0.0f;
    std::uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// Folds three coordinate patterns into one 64-bit value whose low bits pick the first slot to
// probe. The final shift brings the high half down into those low bits, since mask_ keeps only
// them.
std::uint64_t hashOf(std::uint32_t x, std::uint32_t y, std::uint32_t z)
{
    std::uint64_t h = (std::uint64_t{x} << 32 | y) * 0x9E3779B97F4A7C15ull;
    h ^= (std::uint64_t{z} + (h >> 29)) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 32);
}

// Follows parent links to the set's root, pointing each visited vertex at its grandparent on the
// way so that later searches take fewer steps.
std::uint32_t findRoot(std::vector<std::uint32_t>& parent, std::uint32_t v)
{
    while (parent[v] != v) {
        parent[v] = parent[parent[v]];
        v = parent[v];
    }
    return v;
}

// Joins the sets of a and b. The larger root is hung under the smaller, so each set's root is its
// lowest vertex index.
void unite(std::vector<std::uint32_t>& parent, std::uint32_t a, std::uint32_t b)
{
    a = findRoot(parent, a);
    b = findRoot(parent, b);
    if (a != b)
        parent[std::max(a, b)] = std::min(a, b);
}

}  // namespace

// Starts with 1024 free slots. The size stays a power of two, so mask_ (size minus one) turns a
// hash into a slot index with a single and.
MeshTopology::MeshTopology()
{
    slots_.assign(1024, Slot{0, 0, 0, kEmpty});
    mask_ = slots_.size() - 1;
}

// Doubles the table and reinserts every used slot by linear probing under the new mask. Stored
// indices are kept, so corners_ stays valid.
void MeshTopology::grow()
{
    std::vector<Slot> old(slots_.size() * 2, Slot{0, 0, 0, kEmpty});
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.index == kEmpty)
            continue;
        std::uint64_t at = hashOf(s.x, s.y, s.z) & mask_;
        while (slots_[at].index != kEmpty)
            at = (at + 1) & mask_;
        slots_[at] = s;
    }
}

// Returns the index of the vertex with v's exact bits, adding it as the next index if it is new.
// Probing steps one slot at a time until it finds a match or a free slot; a free slot always
// exists because the table is kept at most half full. Example: with 1024 slots, the 513th vertex
// makes 513 times 2 exceed 1024, and the table doubles to 2048.
std::uint32_t MeshTopology::weld(const MeshVertex& v)
{
    const std::uint32_t x = bits(v.x), y = bits(v.y), z = bits(v.z);
    std::uint64_t at = hashOf(x, y, z) & mask_;
    for (;;) {
        Slot& s = slots_[at];
        if (s.index == kEmpty)
            break;
        if (s.x == x && s.y == y && s.z == z)
            return s.index;
        at = (at + 1) & mask_;
    }
    // The limit is checked only for a new vertex and before anything is stored, so a corner that
    // welds to a known vertex never throws.
    if (vertexCount_ >= kMaxVertices)
        throw MeshReadError(ProblemId::MeshTooManyVertices);
    // Non-finite vertices are counted once per distinct vertex, not once per corner, and the first
    // one met is kept for the report.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
        if (nonFinite_ == 0)
            firstNonFinite_ = v;
        ++nonFinite_;
    }
    slots_[at] = Slot{x, y, z, vertexCount_};
    const std::uint32_t index = vertexCount_++;
    // The new slot is filled before the table can grow, so grow moves it along with the others.
    if (std::uint64_t{vertexCount_} * 2 > slots_.size())
        grow();
    return index;
}

// Welds the corners and stores their indices. It then adds the signed volume of the tetrahedron
// spanned by origin_ and the triangle; over a closed surface the choice of origin cancels out, and
// the sign of the sum follows the winding.
void MeshTopology::addTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c)
{
    const std::uint32_t ia = weld(a), ib = weld(b), ic = weld(c);
    corners_.insert(corners_.end(), {ia, ib, ic});

    if (!haveOrigin_) {
        origin_[0] = a.x;
        origin_[1] = a.y;
        origin_[2] = a.z;
        haveOrigin_ = true;
    }
    // Relative to a point of the mesh, so far-off solids keep their digits.
    const double ax = a.x - origin_[0], ay = a.y - origin_[1], az = a.z - origin_[2];
    const double bx = b.x - origin_[0], by = b.y - origin_[1], bz = b.z - origin_[2];
    const double cx = c.x - origin_[0], cy = c.y - origin_[1], cz = c.z - origin_[2];
    volume_ += (ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)) / 6.0;

    // A triangle with two corners welded together is degenerate and needs no area test.
    if (ia == ib || ib == ic || ia == ic) {
        ++degenerate_;
        return;
    }
    const double ux = bx - ax, uy = by - ay, uz = bz - az;
    const double vx = cx - ax, vy = cy - ay, vz = cz - az;
    // Three distinct corners on one line give a zero cross product of the two edge vectors, so
    // this triangle is degenerate too.
    if (uy * vz - uz * vy == 0.0 && uz * vx - ux * vz == 0.0 && ux * vy - uy * vx == 0.0)
        ++degenerate_;
}

// Must be the last call, because it frees the weld table; no triangle can be added after it.
MeshReport MeshTopology::finish()
{
    MeshReport report;
    report.triangles = corners_.size() / 3;
    report.vertices = vertexCount_;
    report.degenerate = degenerate_;
    report.volume = volume_;
    report.nonFiniteVertices = nonFinite_;
    report.firstNonFinite[0] = firstNonFinite_.x;
    report.firstNonFinite[1] = firstNonFinite_.y;
    report.firstNonFinite[2] = firstNonFinite_.z;
    std::vector<Slot>().swap(slots_);

    // Every edge filed under its lower vertex as (other vertex, direction):
    // counting sort into one array, then each vertex's few entries sorted.
    const std::size_t triangleCount = corners_.size() / 3;
    // start[v+1] counts the edges whose lower vertex is v, and after the prefix sum start[v] is
    // where v's entries begin. Example: lower vertices 0, 0, 1 give counts 0, 2, 1 and offsets 0,
    // 2, 3.
    std::vector<std::uint64_t> start(std::size_t{vertexCount_} + 1, 0);
    // Only triangles with three distinct indices give edges, so triangles degenerate by index add
    // none.
    auto usable = [&](std::size_t t) {
        const std::uint32_t* c = &corners_[3 * t];
        return c[0] != c[1] && c[1] != c[2] && c[0] != c[2];
    };
    for (std::size_t t = 0; t < triangleCount; ++t) {
        if (!usable(t))
            continue;
        const std::uint32_t* c = &corners_[3 * t];
        for (int k = 0; k < 3; ++k)
            ++start[std::min(c[k], c[(k + 1) % 3]) + 1];
    }
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<std::uint32_t> entries(start.back());
    {
        // fill holds the next free position in each vertex's range and advances as entries are
        // placed.
        std::vector<std::uint64_t> fill(start.begin(), start.end() - 1);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            if (!usable(t))
                continue;
            const std::uint32_t* c = &corners_[3 * t];
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t from = c[k], to = c[(k + 1) % 3];
                if (from < to)
                    entries[fill[from]++] = to;
                else
                    entries[fill[to]++] = from | 0x80000000u;  // runs from the higher vertex
            }
        }
    }
    for (std::uint32_t v = 0; v < vertexCount_; ++v) {
        auto first = entries.begin() + static_cast<std::ptrdiff_t>(start[v]);
        auto last = entries.begin() + static_cast<std::ptrdiff_t>(start[v + 1]);
        // Sorts by the other vertex alone, ignoring the direction bit, so both directions of one
        // edge fall into one run.
        std::sort(first, last, [](std::uint32_t p, std::uint32_t q) {
            return (p & kMaxVertices) < (q & kMaxVertices);
        });
        for (auto run = first; run != last;) {
            const std::uint32_t other = *run & kMaxVertices;
            std::uint64_t forward = 0, backward = 0;
            for (; run != last && (*run & kMaxVertices) == other; ++run)
                ((*run & 0x80000000u) ? backward : forward) += 1;
            // A count of 1 is an open edge and 3 or more is non-manifold. With exactly 2, the
            // triangles must run the edge in opposite directions, so 2 forward or 2 backward
            // counts as a flipped edge.
            const std::uint64_t uses = forward + backward;
            if (uses == 1)
                ++report.openEdges;
            else if (uses >= 3)
                ++report.nonManifoldEdges;
            else if (forward != backward)
                ++report.flippedEdges;
        }
    }
    std::vector<std::uint32_t>().swap(entries);
    std::vector<std::uint64_t>().swap(start);

    // Every triangle, degenerate ones included, joins its three vertices, and each root left
    // afterwards is one shell.
    std::vector<std::uint32_t> parent(vertexCount_);
    std::iota(parent.begin(), parent.end(), 0u);
    for (std::size_t t = 0; t < triangleCount; ++t) {
        unite(parent, corners_[3 * t], corners_[3 * t + 1]);
        unite(parent, corners_[3 * t], corners_[3 * t + 2]);
    }
    for (std::uint32_t v = 0; v < vertexCount_; ++v)
        if (findRoot(parent, v) == v)
            ++report.shells;

    // Volume plays no part here, and an empty mesh is never watertight.
    report.watertight = report.triangles > 0 && report.openEdges == 0 && report.nonManifoldEdges == 0
        && report.flippedEdges == 0 && report.degenerate == 0 && report.nonFiniteVertices == 0;
    return report;
}

}  // namespace korvante
