/*
 * Supplies IndexedMesh sources for tests and writes meshes as STL. HeldMesh serves stored vertex
 * and triangle lists, which cube fills with a closed box. GridSolid computes everything on demand
 * from an index: a top grid of points with varied heights, a flat bottom copy at z = -1, and side
 * walls joining them, so large meshes need no storage. stlBinaryOf and stlAsciiOf read the whole
 * mesh through forEachTriangle and write each triangle with a zero normal.
 */
#include "support/test_meshes.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace korvante::test {

void HeldMesh::vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const
{
    // Copies count entries starting at first; the caller keeps first + count within the list.
    std::copy_n(vertexList.begin() + static_cast<std::ptrdiff_t>(first), count, out);
}

void HeldMesh::triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const
{
    std::copy_n(triangleList.begin() + static_cast<std::ptrdiff_t>(first), count, out);
}

// The triangles wind counterclockwise seen from outside, e.g. {0, 2, 3} has normal -z, so the
// signed volume comes out as edge cubed.
HeldMesh cube(float edge, MeshVertex corner)
{
    HeldMesh mesh;
    for (int k = 0; k < 8; ++k)
        mesh.vertexList.push_back({corner.x + ((k & 1) ? edge : 0.0f), corner.y + ((k & 2) ? edge : 0.0f),
                                   corner.z + ((k & 4) ? edge : 0.0f)});
    // Vertex k has x from bit 0, y from bit 1, z from bit 2.
    mesh.triangleList = {
        {0, 2, 3}, {0, 3, 1},  // z = 0, seen from below
        {4, 5, 7}, {4, 7, 6},  // z = edge
        {0, 1, 5}, {0, 5, 4},  // y = 0
        {2, 6, 7}, {2, 7, 3},  // y = edge
        {0, 4, 6}, {0, 6, 2},  // x = 0
        {1, 3, 7}, {1, 7, 5},  // x = edge
    };
    return mesh;
}

GridSolid::GridSolid(std::uint32_t columns, std::uint32_t rows, float spacing)
    : columns_(columns), rows_(rows), spacing_(spacing)
{
}

float GridSolid::height(std::uint32_t i, std::uint32_t j) const
{
    // Gives a fixed pattern of 11 levels from 0 to 2.5, so the top is never flat; e.g. i = 1, j =
    // 1 gives 20 % 11 = 9, a height of 2.25.
    return 0.25f * static_cast<float>((i * 7u + j * 13u) % 11u);
}

std::uint64_t GridSolid::vertexCount() const
{
    // Two layers of columns * rows points: the top layer first, then the bottom layer at the same
    // positions offset by columns * rows.
    return std::uint64_t{2} * columns_ * rows_;
}

std::uint64_t GridSolid::triangleCount() const
{
    const std::uint64_t cells = std::uint64_t{columns_ - 1} * (rows_ - 1);
    const std::uint64_t ring = 2 * (std::uint64_t{columns_ - 1} + (rows_ - 1));
    // Each cell gives two top and two bottom triangles, and each of the 2(w + h) boundary segments
    // gives a wall of two triangles; e.g. 3 by 3 gives 16 + 16 = 32. Both counts need columns and
    // rows of at least 2.
    return 4 * cells + 2 * ring;
}

void GridSolid::vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const
{
    const std::uint64_t perLayer = std::uint64_t{columns_} * rows_;
    for (std::size_t n = 0; n < count; ++n) {
        const std::uint64_t index = first + n;
        const bool bottom = index >= perLayer;
        const std::uint64_t p = bottom ? index - perLayer : index;
        const auto i = static_cast<std::uint32_t>(p % columns_);
        // Points run row by row: p = 5 on a 3-wide grid is i = 2, j = 1.
        const auto j = static_cast<std::uint32_t>(p / columns_);
        out[n] = {static_cast<float>(i) * spacing_, static_cast<float>(j) * spacing_,
                  bottom ? -1.0f : height(i, j)};
    }
}

void GridSolid::triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const
{
    for (std::size_t n = 0; n < count; ++n)
        out[n] = triangle(first + n);
}

std::uint32_t GridSolid::ringPoint(std::uint64_t k) const
{
    // Walks the boundary counterclockwise from the origin, seen from above, so k from 0 to 2(w +
    // h) - 1 visits each boundary point once; e.g. on a 3 by 3 grid, k = 3 gives point 5.
    const std::uint32_t w = columns_ - 1, h = rows_ - 1;
    if (k < w)
        return static_cast<std::uint32_t>(k);  // along j = 0, +x
    k -= w;
    if (k < h)
        return static_cast<std::uint32_t>(k) * columns_ + w;  // along i = w, +y
    k -= h;
    if (k < w)
        return h * columns_ + (w - static_cast<std::uint32_t>(k));  // along j = h, -x
    k -= w;
    return (h - static_cast<std::uint32_t>(k)) * columns_;  // along i = 0, -y
}

MeshTriangle GridSolid::triangle(std::uint64_t index) const
{
    const std::uint64_t cells = std::uint64_t{columns_ - 1} * (rows_ - 1);
    const std::uint32_t bottom = columns_ * rows_;
    // The first 2 * cells indexes are top triangles, the next 2 * cells are bottom triangles, and
    // the rest are walls; each cell gives two consecutive triangles.
    if (index < 4 * cells) {
        const bool lower = index >= 2 * cells;
        const std::uint64_t local = lower ? index - 2 * cells : index;
        const std::uint64_t cell = local / 2;
        const auto ci = static_cast<std::uint32_t>(cell % (columns_ - 1));
        const auto cj = static_cast<std::uint32_t>(cell / (columns_ - 1));
        const std::uint32_t base = lower ? bottom : 0;
        const std::uint32_t p00 = base + cj * columns_ + ci, p10 = p00 + 1;
        const std::uint32_t p01 = p00 + columns_, p11 = p01 + 1;
        const bool second = local % 2 == 1;
        // Top triangles wind counterclockwise seen from above and bottom ones the other way, so
        // both face out of the solid.
        if (!lower)
            return second ? MeshTriangle{p00, p11, p01} : MeshTriangle{p00, p10, p11};
        return second ? MeshTriangle{p00, p01, p11} : MeshTriangle{p00, p11, p10};
    }
    const std::uint64_t wall = index - 4 * cells;
    const std::uint64_t segment = wall / 2;
    const std::uint64_t ringLength = 2 * (std::uint64_t{columns_ - 1} + (rows_ - 1));
    // The modulo closes the ring, joining the last segment back to point 0; the two wall triangles
    // between top a, b and their bottom copies face outward.
    const std::uint32_t a = ringPoint(segment), b = ringPoint((segment + 1) % ringLength);
    if (wall % 2 == 0)
        return {a, bottom + a, bottom + b};
    return {a, bottom + b, b};
}

double GridSolid::prismVolume() const
{
    // Each top triangle over the bottom plane is a prism with a slanted top:
    // its volume is the base area times the mean height above the bottom.
    const double cellArea = static_cast<double>(spacing_) * spacing_;
    double volume = 0.0;
    for (std::uint32_t j = 0; j + 1 < rows_; ++j)
        for (std::uint32_t i = 0; i + 1 < columns_; ++i) {
            // Heights are measured from the bottom at z = -1, hence the + 1; the split along p00
            // to p11 matches the top triangles.
            const double h00 = height(i, j) + 1.0, h10 = height(i + 1, j) + 1.0;
            const double h01 = height(i, j + 1) + 1.0, h11 = height(i + 1, j + 1) + 1.0;
            volume += cellArea / 2 * (h00 + h10 + h11) / 3 + cellArea / 2 * (h00 + h11 + h01) / 3;
        }
    return volume;
}

namespace {

template <typename Each>
void forEachTriangle(const IndexedMesh& mesh, Each each)
{
    // Reads the whole mesh with one call each for vertices and triangles, then passes each
    // triangle as its three vertices in stored order.
    std::vector<MeshVertex> vertices(mesh.vertexCount());
    mesh.vertices(0, vertices.size(), vertices.data());
    std::vector<MeshTriangle> triangles(mesh.triangleCount());
    mesh.triangles(0, triangles.size(), triangles.data());
    for (const MeshTriangle& t : triangles)
        each(vertices[t.a], vertices[t.b], vertices[t.c]);
}

}  // namespace

std::string stlBinaryOf(const IndexedMesh& mesh)
{
    // Binary STL: an 80-byte header (spaces here), a 32-bit triangle count, then 50 bytes per
    // triangle: 12 floats for a normal and three vertices, and a 2-byte attribute count, all
    // copied in the host's byte order.
    std::string bytes(80, ' ');
    const auto count = static_cast<std::uint32_t>(mesh.triangleCount());
    bytes.append(reinterpret_cast<const char*>(&count), 4);
    forEachTriangle(mesh, [&](const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
        const float record[12] = {0, 0, 0, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
        bytes.append(reinterpret_cast<const char*>(record), sizeof record);
        bytes.append(2, '\0');
    });
    return bytes;
}

std::string stlAsciiOf(const IndexedMesh& mesh)
{
    std::string text = "solid test\n";
    auto number = [&](float v) {
        char digits[32];
        // to_chars without a precision writes the shortest text that reads back to the same float,
        // so the ASCII file keeps exact coordinates.
        text.append(digits, std::to_chars(digits, digits + sizeof digits, v).ptr);
    };
    forEachTriangle(mesh, [&](const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
        text += "  facet normal 0 0 0\n    outer loop\n";
        for (const MeshVertex* v : {&a, &b, &c}) {
            text += "      vertex ";
            number(v->x);
            text += ' ';
            number(v->y);
            text += ' ';
            number(v->z);
            text += '\n';
        }
        text += "    endloop\n  endfacet\n";
    });
    return text + "endsolid test\n";
}

}  // namespace korvante::test
