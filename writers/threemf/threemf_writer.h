#pragma once
// 3MF (3D Manufacturing Format) Core packages of any IndexedMesh.
//
// How to call it (e.g. from a FormatWriter inside writeFileAtomically):
//
//     const bool complete = write3mf(out, mesh, MeshUnit::Millimetre, "plate",
//         [&](std::uint64_t done, std::uint64_t total) { return keepGoing(done, total); });
//     // false: stopped by the progress callback; the stream holds a partial file
//
// The package holds [Content_Types].xml, _rels/.rels and 3D/3dmodel.model:
// one mesh object with shared vertices and indexed triangles, one build item,
// the unit, the title and the application ("KORVANTE <version>") as metadata.
// The model is made and compressed in pieces on every core while the archive
// is written, so memory stays flat whatever the mesh's size.
#include <ostream>
#include <string>

#include "relief/indexed_mesh.h"
#include "writers/mesh/mesh_output.h"

namespace korvante {

// out must be seekable (the archive's local header is completed after the
// model's data); it is written from its current position. Throws FileError
// when writing fails and LogicError for a mesh whose triangle names a missing
// vertex or whose coordinate is not finite. Returns false when progress
// stopped it.
bool write3mf(std::ostream& out, const IndexedMesh& mesh, MeshUnit unit, const std::string& title,
              const MeshProgress& progress = {});

}  // namespace korvante
