#include "cli/convert.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>

#include "cli/signals.h"
#include "image/load_picture.h"
#include "relief/errors.h"
#include "relief/figures.h"
#include "writers/export.h"
#include "writers/safe_file.h"

namespace korvante::cli {

namespace {

std::string StoppedText(const std::string& output)
{
    return "stopped; " + output + " was not changed";
}

// Loader and writer messages name their file already; a message that does not
// gets the picture's name so that a batch shows which conversion failed.
std::string ErrorText(const TConversion& job, const std::string& message)
{
    if (message.find(job.Input) != std::string::npos || message.find(job.Output) != std::string::npos)
        return message;
    return job.Input + ": " + message;
}


}  // namespace

std::string SavedStatusText(TOutputKind kind, const std::string& path, std::int64_t surfaces,
                            std::optional<std::int64_t> unoptimised)
{
    std::string text = std::string(SavedKindPrefix(kind)) + "File " + path + " saved with " +
                       std::to_string(surfaces) + " surfaces";
    if (unoptimised && *unoptimised > 0) {
        const double n = static_cast<double>(*unoptimised);
        const double reduction = 100.0 - static_cast<double>(surfaces) / n * 100.0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f", reduction);
        text += " of " + std::to_string(*unoptimised) + " not opt. surfaces = " + buf + " % reduction";
    }
    return text;
}

TConversionReport Convert(const TConversion& job, const TCliOptions& options, Console& console)
{
    try {
        if (StopRequested())
            return {TOutcome::Stopped, ""};  // never started: nothing to tell
        CheckTargetIsAFile(job.Output);  // before the picture is read
        TPicture picture = LoadPictureFile(job.Input);
        if (options.EdgeBright)
            PaintEdgeColour(picture, *options.EdgeBright);
        if (StopRequested())
            return {TOutcome::Stopped, StoppedText(job.Output)};

        const TExportRequest request{job.Kind, job.Output, job.Input};
        TExportResult result;
        {
            ConversionObserver observer(console, std::filesystem::path(job.Input).filename().string());
            result = ExportRelief(picture, options.Settings, request, &observer);
        }
        if (result.Cancelled)
            return {TOutcome::Stopped, StoppedText(job.Output)};

        std::optional<std::int64_t> unoptimised;
        if (options.Settings.Optimieren)
            unoptimised = ComputeFigures(picture, options.Settings).Surfaces;
        return {TOutcome::Saved, SavedStatusText(job.Kind, job.Output, result.SurfaceCount, unoptimised)};
    } catch (const std::bad_alloc&) {
        return {TOutcome::Failed, job.Input + ": not enough memory to convert this picture"};
    } catch (const std::exception& e) {
        return {TOutcome::Failed, ErrorText(job, e.what())};
    }
}

}  // namespace korvante::cli
