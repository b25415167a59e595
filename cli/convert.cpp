/*
 * Converts one picture into one model file and words the line that reports it. convert loads and
 * prepares the picture and derives the settings. It then either fits a B-spline top written as
 * IGES or runs the ordinary export, each with a progress observer that lives only for the export.
 * Every outcome, errors included, comes back as a ConversionReport rather than an exception, so a
 * batch can go on with its other jobs.
 */
#include "cli/convert.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>

#include "cli/error_message.h"
#include "cli/signals.h"
#include "image/load_picture.h"
#include "relief/errors.h"
#include "relief/figures.h"
#include "relief/settings_rules.h"
#include "relief/true_scale.h"
#include "writers/export.h"
#include "writers/iges/iges_fitted.h"
#include "writers/safe_file.h"

namespace korvante::cli {

namespace {

std::string stoppedText(const std::string& output)
{
    return "stopped; " + output + " was not changed";
}

// ", relief depth 2.1234 mm at 1:25,000"
std::string trueScaleText(const Picture& picture, const ReliefSettings& settings)
{
    // The result of scaleDenominator is dereferenced, so this is called only when --z-scale set
    // the depth.
    char depth[64];
    std::snprintf(depth, sizeof depth, "%.4f", settings.dimensions.reliefDepth);
    return std::string(", relief depth ") + depth + " " + unitName(settings.unit) + " at " +
           scaleText(*scaleDenominator(picture, settings));
}

// The relief's top fitted within the tolerance, written as IGES with the box.
ConversionReport convertFitted(const Conversion& job, const CliOptions& options, const Picture& picture,
                               const ReliefSettings& settings, Console& console)
{
    // Fitting writes IGES only, so any other format fails the job before the export starts.
    if (job.format != FormatId::Iges)
        return {Outcome::Failed, job.output + ": the fitted surface is written as IGES only"};
    FittedIgesResult result;
    {
        // The observer is scoped to the export, so it is gone before the result is reported.
        ConversionObserver observer(console, std::filesystem::path(job.input).filename().string());
        result = exportFittedIges(picture, settings, fitTolerance(options, settings),
                                  {job.format, job.output, job.input}, &observer);
    }
    if (result.cancelled)
        return {Outcome::Stopped, stoppedText(job.output)};
    char text[200];
    // The largest error is printed with the settings' own number of decimals.
    std::snprintf(text, sizeof text, ": the top fitted with %dx%d poles, largest error %.*f %s", result.polesU,
                  result.polesV, settings.dimensions.decimals, result.errorReached, unitName(settings.unit));
    return {Outcome::Saved, savedStatusText(job.format, job.output, result.surfaces, std::nullopt) + text};
}

}  // namespace

// Example: 250 surfaces against 1000 unoptimised give 100 minus 25, a 75.0 % reduction. A missing
// or zero count adds nothing.
std::string savedStatusText(FormatId format, const std::string& path, std::int64_t surfaces,
                            std::optional<std::int64_t> unoptimised)
{
    std::string text = std::string(outputFormat(format).statusPrefix) + "File " + path +
                       " saved with " + std::to_string(surfaces) + " surfaces";
    if (unoptimised && *unoptimised > 0) {
        const double n = static_cast<double>(*unoptimised);
        const double reduction = 100.0 - static_cast<double>(surfaces) / n * 100.0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.1f", reduction);
        text += " of " + std::to_string(*unoptimised) + " not opt. surfaces = " + buf + " % reduction";
    }
    return text;
}

ConversionReport convert(const Conversion& job, const CliOptions& options, Console& console)
{
    try {
        // A job not yet begun when a stop was asked ends with no message.
        if (stopRequested())
            return {Outcome::Stopped, ""};  // never started: nothing to tell
        // The target is checked before the picture is read, so a bad output path fails the job
        // without the cost of loading.
        checkTargetIsAFile(job.output);  // before the picture is read
        Picture picture = loadPictureFile(job.input, PictureInputs::FilesAndStreams);
        // Without a step to take, preparation would only copy the picture,
        // its samples beside themselves for a moment.
        if (options.preparation.any())
            picture = preparePicture(picture, options.preparation,
                                     options.settings.dimensions.width,
                                     options.settings.ignoreWhite);
        if (options.edgeBright)
            paintEdgeColour(picture, *options.edgeBright);
        // A stop during loading or preparation is seen here, before the export begins.
        if (stopRequested())
            return {Outcome::Stopped, stoppedText(job.output)};

        const ReliefSettings settings = settingsForPicture(options, picture);
        // --fit takes its own path and skips the ordinary export.
        if (options.fit)
            return convertFitted(job, options, picture, settings, console);

        const ExportRequest request{job.format, job.output, job.input};
        ExportResult result;
        {
            ConversionObserver observer(console, std::filesystem::path(job.input).filename().string());
            result = exportRelief(picture, settings, request, &observer);
        }
        if (result.cancelled)
            return {Outcome::Stopped, stoppedText(job.output)};

        const SavedFacts facts = savedFacts(picture, settings, job.format, result);
        // A depth the user did not give is told with the file.
        const std::string depthText =
            options.zScale ? trueScaleText(picture, settings) : std::string();
        // A mesh result tells its triangles and, when one was reached, the largest error. Other
        // formats tell their surfaces and the optimisation's reduction.
        if (facts.mesh) {
            std::string text = std::string(outputFormat(job.format).statusPrefix) + "File " +
                               job.output + " saved with " + std::to_string(facts.count) +
                               (settings.shape == ModelShape::Lithophane
                                    ? " triangles as a lithophane"
                                    : " triangles as a watertight solid");
            if (facts.errorReached) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.*f", facts.decimals, *facts.errorReached);
                text += std::string(", largest error ") + buf + " " + unitName(facts.unit);
            }
            return {Outcome::Saved, text + depthText};
        }
        return {Outcome::Saved,
                savedStatusText(job.format, job.output, facts.count, facts.unoptimised) + depthText};
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught before std::exception, which would also catch it, so running out of
        // memory gets its own wording.
        return {Outcome::Failed, job.input + ": not enough memory to convert this picture"};
    } catch (const Error& e) {
        // An error that names no file is told about the picture, so that a
        // batch shows which conversion failed.
        return {Outcome::Failed, errorMessage(e, job.input)};
    } catch (const std::exception& e) {
        // Any other exception is told after the input path.
        return {Outcome::Failed, job.input + ": " + e.what()};
    }
}

}  // namespace korvante::cli
