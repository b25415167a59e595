#pragma once
// A whole STL binary file of a model: header, facet count, then two records
// per piece of the pass, or one per triangle of a mesh.
#include <ostream>

#include "relief/model.h"
#include "writers/write_options.h"

namespace korvante {

// The facet count of pieces is set after the pass, so out must be seekable.
// Throws FormatLimitError naming the output when the count does not fit its
// four bytes.
PassResult writeStlBinaryFile(std::ostream& out, const ReliefModel& model,
                              const WriteOptions& options, PassObserver* observer);

}  // namespace korvante
