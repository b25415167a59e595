#pragma once
// WriteIges with the document's options exposed, for tests that lower the
// line limit or fix the date.
#include <ostream>
#include <string>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/werte.h"
#include "writers/iges/iges_document.h"

namespace korvante {

TPassResult WriteIgesWithOptions(std::ostream& out, const TPicture& picture,
                                 const TReliefSettings& settings, const std::string& sourceName,
                                 const std::string& fileName, PassObserver* observer,
                                 const TIgesOptions& options);

}  // namespace korvante
