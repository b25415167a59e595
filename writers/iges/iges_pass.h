#pragma once
// writeIges with the document's options exposed, for tests that lower the
// line limit or fix the date.
#include <ostream>
#include <string>

#include "relief/height_raster.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"
#include "writers/iges/iges_document.h"

namespace korvante {

PassResult writeIgesWithOptions(std::ostream& out, const Picture& picture,
                                 const ReliefSettings& settings, const std::string& sourceName,
                                 const std::string& fileName, PassObserver* observer,
                                 const IgesOptions& options);

}  // namespace korvante
