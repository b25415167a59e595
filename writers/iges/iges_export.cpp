#include "writers/iges/iges_export.h"

#include "relief/errors.h"

namespace korvante {

TPassResult WriteIges(std::ostream&, const TPicture&, const TReliefSettings&, const std::string&,
                      const std::string& fileName, PassObserver*)
{
    throw FormatLimitError(fileName + ": IGES output is not available in this version; "
                           "save as STL instead");
}

}  // namespace korvante
