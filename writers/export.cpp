#include "writers/export.h"

#include <ostream>

#include "relief/errors.h"
#include "relief/simplify/simplified_solid.h"
#include "writers/safe_file.h"

namespace korvante {

ExportResult exportRelief(const Picture& picture, const ReliefSettings& settings,
                          const ExportRequest& request, PassObserver* observer)
{
    const OutputFormat& format = outputFormat(request.format);
    if (settings.watertight && simplifiesTop(settings) && !writesSolid(format, settings))
        throw FormatLimitError(ProblemId::MeshNotInFormat, request.outputPath);
    if (!request.sourceName.empty())
        checkOutputIsNoInput(request.outputPath, {request.sourceName});
    // A file without a single surface is no model; no reader could use it.
    if (reliefIsSurelyEmpty(settings, picture))
        throw Error(ProblemId::ReliefWouldBeEmpty, request.sourceName);
    ExportResult result;
    const bool replaced = writeFileAtomically(request.outputPath, [&](std::ostream& out) {
        const PassResult pass = format.write(out, picture, settings, request.sourceName,
                                             request.outputPath, observer);
        result.surfaceCount = pass.surfaceCount;
        result.errorReached = pass.errorReached;
        if (!pass.cancelled && pass.surfaceCount == 0)
            throw Error(ProblemId::NoSurfaceLeft, request.sourceName);
        return !pass.cancelled;
    });
    result.cancelled = !replaced;
    return result;
}

}  // namespace korvante
