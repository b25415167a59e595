#pragma once
// A whole STL ASCII file of a model: the solid line, two facets per piece of
// the pass or one per triangle of a mesh, the endsolid line.
#include <ostream>

#include "relief/model.h"
#include "writers/write_options.h"

namespace korvante {

// A cancelled pass leaves the file without its last line.
PassResult writeStlAsciiFile(std::ostream& out, const ReliefModel& model,
                             const WriteOptions& options, PassObserver* observer);

}  // namespace korvante
