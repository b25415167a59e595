#pragma once
// writeIges with the document's options exposed, for tests that lower the
// line limit or fix the date.
#include <ostream>
#include <string>

#include "relief/model.h"
#include "writers/iges/iges_document.h"
#include "writers/write_options.h"

namespace korvante {

PassResult writeIgesWithOptions(std::ostream& out, const ReliefModel& model,
                                 const WriteOptions& write, PassObserver* observer,
                                 const IgesOptions& options);

}  // namespace korvante
