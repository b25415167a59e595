#pragma once
// Whether a mesh file is a closed solid, judged as slicers judge it: vertices
// are welded by their exact coordinates, then every edge must be used by
// exactly two triangles running it in opposite directions.
//
// How to call it (the window after a save, korvante-cli --check):
//
//     const MeshReport report = checkMeshFile(path);  // throws MeshReadError
//     if (report.watertight) ... report.volume ...
//
// Reads STL (ASCII or binary), 3MF and OBJ by their content, from files or
// pipes, in time linear in the file's size.
#include <cstdint>
#include <istream>
#include <string>

#include "relief/errors.h"

namespace korvante {

// A file that is no mesh of a known format, or is damaged or cut short.
class MeshReadError : public Error {
public:
    using Error::Error;
};

struct MeshReport {
    std::string format;  // "STL binary", "STL ASCII", "3MF", "OBJ"
    std::string unit;    // as the file states it (3MF), else empty
    std::string title;   // 3MF metadata "Title", else empty
    std::uint64_t triangles = 0;
    std::uint64_t vertices = 0;  // after welding
    bool watertight = false;     // triangles, and no open, non-manifold, flipped or degenerate
    std::uint64_t openEdges = 0;         // used by one triangle
    std::uint64_t nonManifoldEdges = 0;  // used by three or more
    std::uint64_t flippedEdges = 0;      // used twice in the same direction
    // Triangles with two corners at one point or with their corners on a line.
    // Those with coincident corners take no part in the edge counts.
    std::uint64_t degenerate = 0;
    // Groups of triangles joined through shared vertices.
    std::uint64_t shells = 0;
    // Vertices with a coordinate that is no finite number (nan, inf): no
    // solid has them, so a mesh with one is never watertight. The first one
    // as the file states it.
    std::uint64_t nonFiniteVertices = 0;
    float firstNonFinite[3] = {0.0f, 0.0f, 0.0f};
    // Enclosed volume in the file's unit cubed; negative for a solid whose
    // triangles face inwards.
    double volume = 0.0;
};

// What the check holds at most. The defaults are the program's; a test sets
// smaller ones to reach a bound without a gigabyte of input.
struct MeshCheckLimits {
    // A 3MF package on a pipe is held whole, since a ZIP is read from its end.
    std::uint64_t pipedPackageBytes = std::uint64_t{1} << 30;
};

// path "-" reads standard input.
MeshReport checkMeshFile(const std::string& path, const MeshCheckLimits& limits = {});
// name is used in error messages only.
MeshReport checkMeshStream(std::istream& in, const std::string& name, const MeshCheckLimits& limits = {});

// What korvante-cli --check prints for a file: "file: NAME", then
// triangles, vertices, watertight (yes|no), open_edges, non_manifold_edges,
// flipped_edges, degenerate, shells, volume, one "name: value" line each;
// then, only when there are any, non_finite_vertices and
// first_non_finite_vertex (its x y z).
std::string meshReportText(const std::string& fileName, const MeshReport& report);

}  // namespace korvante
