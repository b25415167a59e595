#pragma once
// STL files of a mesh model: one facet per triangle, in the record and number
// formats of the standard STL files.
#include <ostream>
#include <string>

#include "relief/indexed_mesh.h"
#include "relief/model.h"
#include "relief/pass.h"

namespace korvante {

// Throw FormatLimitError naming outputPath, before writing anything, when the
// binary count cannot hold the triangles, or when the decimals would print
// two vertices of the mesh alike.
PassResult writeStlBinaryMesh(std::ostream& out, const ReliefModel& model,
                              const std::string& outputPath, PassObserver* observer);
PassResult writeStlAsciiMesh(std::ostream& out, const ReliefModel& model, int decimals,
                             const std::string& outputPath, PassObserver* observer);

// The fewest decimals (0..9) whose STL numbers keep every two vertices of
// mesh at different positions apart; -1 when even 9 do not.
int stlAsciiDecimalsNeeded(const IndexedMesh& mesh);

}  // namespace korvante
