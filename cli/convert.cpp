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

// The save renames a finished file over the target; over a device such as
// /dev/null (we may run as root), a pipe or a folder that would replace the
// thing itself, so only regular files are written.
void CheckTargetIsAFile(const std::string& output)
{
    std::error_code ec;
    const auto status = std::filesystem::status(output, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        throw FileError(output + ": not a regular file; give the name of a file to write");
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
        CheckTargetIsAFile(job.Output);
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
