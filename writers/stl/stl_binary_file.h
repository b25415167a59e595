#pragma once
// A whole STL binary file of one pass: header, facet count, two records per
// piece.
#include <ostream>
#include <string>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"

namespace korvante {

// The facet count is set after the pass, so out must be seekable. Throws
// FormatLimitError naming outputPath when the count does not fit its four
// bytes. sourceName is not written into STL files.
PassResult writeStlBinaryFile(std::ostream& out, const Picture& picture,
                              const ReliefSettings& settings, const std::string& sourceName,
                              const std::string& outputPath, PassObserver* observer);

}  // namespace korvante
