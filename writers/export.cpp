#include "writers/export.h"

#include <ostream>

#include "writers/safe_file.h"

namespace korvante {

ExportResult exportRelief(const Picture& picture, const ReliefSettings& settings,
                          const ExportRequest& request, PassObserver* observer)
{
    const OutputFormat& format = outputFormat(request.format);
    ExportResult result;
    const bool replaced = writeFileAtomically(request.outputPath, [&](std::ostream& out) {
        const PassResult pass = format.write(out, picture, settings, request.sourceName,
                                             request.outputPath, observer);
        result.surfaceCount = pass.surfaceCount;
        return !pass.cancelled;
    });
    result.cancelled = !replaced;
    return result;
}

}  // namespace korvante
