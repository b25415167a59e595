#pragma once
// The IGES branch of a save: runs the pass into an IGES document written to out.
#include <ostream>
#include <string>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/werte.h"

namespace korvante {

// sourceName and fileName go into the global section as given (absolute
// paths). Throws FormatLimitError, before writing anything, when the relief has
// too many surfaces for the format.
TPassResult WriteIges(std::ostream& out, const TPicture& picture, const TReliefSettings& settings,
                      const std::string& sourceName, const std::string& fileName,
                      PassObserver* observer);

}  // namespace korvante
