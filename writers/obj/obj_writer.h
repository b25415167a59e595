#pragma once
// Wavefront OBJ files of any IndexedMesh: a comment naming the program and
// the unit, the object's name, shared "v" lines and 1-based "f" lines.
//
// How to call it (e.g. from a FormatWriter inside writeFileAtomically):
//
//     const bool complete = writeObj(out, mesh, MeshUnit::Inch, "plate",
//         [&](std::uint64_t done, std::uint64_t total) { return keepGoing(done, total); });
//
// The lines are formatted in pieces on every core and written in order, so
// memory stays flat whatever the mesh's size.
#include <ostream>
#include <string>

#include "relief/indexed_mesh.h"
#include "writers/mesh/mesh_output.h"

namespace korvante {

// OBJ has no unit field: the comment line is the only place that says it.
// Throws what the stream throws, and LogicError for a mesh whose triangle
// names a missing vertex or whose coordinate is not finite. Returns false
// when progress stopped it.
bool writeObj(std::ostream& out, const IndexedMesh& mesh, MeshUnit unit, const std::string& title,
              const MeshProgress& progress = {});

}  // namespace korvante
