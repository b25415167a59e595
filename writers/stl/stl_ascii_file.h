#pragma once
// A whole STL ASCII file of one pass: the solid line, two facets per piece,
// the endsolid line.
#include <ostream>
#include <string>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"

namespace korvante {

// The file names are not written into STL files; the parameters are those of
// every format's writer. A cancelled pass leaves the file without its last line.
PassResult writeStlAsciiFile(std::ostream& out, const Picture& picture,
                             const ReliefSettings& settings, const std::string& sourceName,
                             const std::string& outputPath, PassObserver* observer);

}  // namespace korvante
