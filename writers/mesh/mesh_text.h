#pragma once
// Number text shared by the mesh writers. Coordinates are the shortest text
// that reads back to the same 32-bit float, so a reader welding vertices by
// their coordinates finds exactly the vertices the mesh had.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/indexed_mesh.h"

namespace korvante {

// Longest shortest-round-trip float text: "-1.17549435e-38" and a margin.
inline constexpr int kMaxFloatChars = 20;
inline constexpr int kMaxIndexChars = 10;

inline char* appendFloat(char* cursor, float value)
{
    if (!std::isfinite(value))
        throw LogicError("a mesh vertex has a coordinate that is not a finite number");
    return std::to_chars(cursor, cursor + kMaxFloatChars, value).ptr;
}

inline char* appendIndex(char* cursor, std::uint64_t value)
{
    return std::to_chars(cursor, cursor + 20, value).ptr;
}

template <std::size_t N>
inline char* appendText(char* cursor, const char (&text)[N])
{
    for (std::size_t i = 0; i + 1 < N; ++i)
        *cursor++ = text[i];
    return cursor;
}

// A triangle naming a vertex the mesh does not have would make an unreadable
// file: a fault of the mesh's maker, reported before anything is written.
inline void checkTriangle(const MeshTriangle& t, std::uint64_t vertexCount)
{
    if (t.a >= vertexCount || t.b >= vertexCount || t.c >= vertexCount)
        throw LogicError("a mesh triangle names a vertex the mesh does not have");
}

// Formats a range of the mesh's vertices (triangles) into text, one line
// each through line(cursor, element), which may write up to maxLineChars.
// The range is read into a buffer of the calling thread, kept from call to
// call, since every formatting thread reads range after range.
template <typename Line>
void formatVertexLines(const IndexedMesh& mesh, std::uint64_t first, std::size_t count,
                       std::size_t maxLineChars, std::string& text, Line line)
{
    thread_local std::vector<MeshVertex> vertices;
    vertices.resize(count);
    mesh.vertices(first, count, vertices.data());
    text.resize(count * maxLineChars);
    char* cursor = text.data();
    for (const MeshVertex& v : vertices)
        cursor = line(cursor, v);
    text.resize(static_cast<std::size_t>(cursor - text.data()));
}

// The same for triangles, each checked against the mesh's vertex count first.
template <typename Line>
void formatTriangleLines(const IndexedMesh& mesh, std::uint64_t first, std::size_t count,
                         std::size_t maxLineChars, std::string& text, Line line)
{
    thread_local std::vector<MeshTriangle> triangles;
    triangles.resize(count);
    mesh.triangles(first, count, triangles.data());
    const std::uint64_t vertexCount = mesh.vertexCount();
    text.resize(count * maxLineChars);
    char* cursor = text.data();
    for (const MeshTriangle& t : triangles) {
        checkTriangle(t, vertexCount);
        cursor = line(cursor, t);
    }
    text.resize(static_cast<std::size_t>(cursor - text.data()));
}

}  // namespace korvante
