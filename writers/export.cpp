/*
 * Turns a picture and the chosen settings into one saved model file. The settings are first fitted
 * to the output format and checked against that format's limits, against the output being the
 * picture itself, and against an empty relief, all before the model is built. The model is then
 * built and written inside writeFileAtomically's callback, whose false return marks a cancelled
 * pass. savedFacts fits the settings the same way to report what the save wrote.
 */
#include "writers/export.h"

#include <ostream>

#include "relief/errors.h"
#include "relief/figures.h"
#include "writers/safe_file.h"

namespace korvante {

ExportResult exportRelief(const Picture& picture, const ReliefSettings& chosen,
                          const ExportRequest& request, PassObserver* observer)
{
    const OutputFormat& format = outputFormat(request.format);
    // The format may override chosen settings; savedFacts repeats this call so that both see the
    // same settings.
    const ReliefSettings settings = settingsForFormat(format, chosen);
    if (!formatHolds(format, settings))
        throw FormatLimitError(modelNotInFormatProblem(format, settings), request.outputPath);
    if (!request.sourceName.empty())
        checkOutputIsNoInput(request.outputPath, {request.sourceName});
    // A file without a single surface is no model; no reader could use it.
    if (reliefIsSurelyEmpty(settings, picture))
        throw Error(ProblemId::ReliefWouldBeEmpty, request.sourceName);
    const WriteOptions options{settings.dimensions.decimals, settings.unit, request.sourceName,
                               request.outputPath};
    ExportResult result;
    const bool replaced = writeFileAtomically(request.outputPath, [&](std::ostream& out) {
        const ModelBuild build = buildModel(picture, settings, observer);
        if (build.cancelled)
            return false;
        const PassResult pass = format.write(out, *build.model, options, observer);
        result.surfaceCount = pass.surfaceCount;
        result.errorReached = build.model->errorReached();
        // Raised inside the callback, after the writer has run, because only its pass knows how
        // many surfaces are left once white pixels are dropped.
        if (!pass.cancelled && pass.surfaceCount == 0)
            throw Error(ProblemId::NoSurfaceLeft, request.sourceName);
        return !pass.cancelled;
    });
    result.cancelled = !replaced;
    return result;
}

SavedFacts savedFacts(const Picture& picture, const ReliefSettings& chosen, FormatId format,
                      const ExportResult& result)
{
    const OutputFormat& row = outputFormat(format);
    const ReliefSettings settings = settingsForFormat(row, chosen);
    SavedFacts facts;
    facts.mesh = writesMesh(row, settings);
    facts.count = result.surfaceCount;
    facts.errorReached = result.errorReached;
    facts.unit = settings.unit;
    facts.decimals = settings.dimensions.decimals;
    // The unmerged count is only wanted for a pieces output that merged flat runs, and
    // computeFigures works it out again from the picture.
    if (!facts.mesh && settings.mergeFlatRuns)
        facts.unoptimised = computeFigures(picture, settings).surfaces;
    return facts;
}

}  // namespace korvante
