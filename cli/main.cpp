// korvante-cli: converts pictures to relief models from the command line.
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/calibration.h"
#include "cli/check.h"
#include "cli/error_message.h"
#include "cli/help.h"
#include "cli/info.h"
#include "cli/options.h"
#include "cli/signals.h"
#include "image/load_picture.h"

namespace {

using namespace korvante;
using namespace korvante::cli;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// A report that never reached its reader is no answer: a full disk or a
// closed pipe behind standard output fails the run, whatever it found.
int withOutputWritten(int exitCode)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return exitCode;
    const int reason = errno;
    std::fprintf(stderr, "korvante-cli: cannot write to standard output (%s)\n", std::strerror(reason));
    return exitCode == 0 ? kExitFailed : exitCode;
}

int usageFailure(const UsageError& e)
{
    std::fprintf(stderr, "korvante-cli: %s\nTry 'korvante-cli --help' for more information.\n",
                 e.what());
    return kExitUsage;
}

std::optional<double> fitToleranceOf(const CliOptions& options, const ReliefSettings& settings)
{
    if (!options.fit)
        return std::nullopt;
    return fitTolerance(options, settings);
}

int runInfo(const CliOptions& options)
{
    const std::string& given = options.inputs.front();
    const std::string input =
        isStandardInputName(given)
            ? given
            : std::filesystem::absolute(given).lexically_normal().string();
    try {
        Picture read = loadPictureFile(input, PictureInputs::FilesAndStreams);
        if (!options.preparation.any()) {
            // The picture read is the relief's own: painted in place, not copied.
            if (options.edgeBright)
                paintEdgeColour(read, *options.edgeBright);
            const ReliefSettings settings = settingsForPicture(options, read);
            std::fputs(infoText(read, settings, nullptr, fitToleranceOf(options, settings)).c_str(),
                       stdout);
            return 0;
        }
        Picture prepared = preparePicture(read, options.preparation,
                                          options.settings.dimensions.width,
                                          options.settings.ignoreWhite);
        if (options.edgeBright)
            paintEdgeColour(prepared, *options.edgeBright);
        const ReliefSettings settings = settingsForPicture(options, prepared);
        std::fputs(
            infoText(read, settings, &prepared, fitToleranceOf(options, settings)).c_str(),
            stdout);
        return 0;
    } catch (const Error& e) {
        std::fprintf(stderr, "korvante-cli: %s\n", errorMessage(e, input).c_str());
        return kExitFailed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "korvante-cli: %s\n", e.what());
        return kExitFailed;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Every number printed or parsed here is in C form, whatever LANG says.
    std::setlocale(LC_ALL, "C");
    // A fixed threshold: glibc otherwise raises it to the size of each large
    // block freed (the picture file's bytes once decoded), and the writers'
    // later blocks below it then stay with the heap after they are freed,
    // adding megabytes to the peak of a large save.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);

    CliOptions options;
    try {
        options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        return usageFailure(e);
    }

    if (!options.quiet && (options.mode == CliMode::Convert || options.mode == CliMode::Info))
        for (const SettingsNote& note : options.notes)
            if (noteChangesAValue(note.id))
                std::fprintf(stderr, "korvante-cli: note: %s\n", settingsNoteMessage(note).c_str());

    if ((options.mode == CliMode::Convert || options.mode == CliMode::Info) &&
        !applyLightProfile(options, stderr))
        return kExitFailed;

    switch (options.mode) {
    case CliMode::Help:
        std::fputs(helpText().c_str(), stdout);
        return withOutputWritten(0);
    case CliMode::Version:
        std::fputs(versionText().c_str(), stdout);
        return withOutputWritten(0);
    case CliMode::Info:
        return withOutputWritten(runInfo(options));
    case CliMode::Check:
        return withOutputWritten(runChecks(options.inputs, stdout, stderr));
    case CliMode::Wedge:
        return withOutputWritten(runWedge(options, stdout, stderr));
    case CliMode::Calibrate:
        return withOutputWritten(runCalibration(options, stdout, stderr));
    case CliMode::Convert:
        break;
    }

    std::vector<Conversion> jobs;
    try {
        jobs = planConversions(options);
    } catch (const UsageError& e) {
        return usageFailure(e);
    }
    if (!options.outputDir.empty()) {
        const auto dir = std::filesystem::path(jobs.front().output).parent_path();
        std::error_code ec;
        const auto status = std::filesystem::status(dir, ec);
        if (!std::filesystem::is_directory(status)) {
            std::fprintf(stderr, "korvante-cli: the output folder %s %s\n", dir.c_str(),
                         std::filesystem::exists(status) ? "is not a folder" : "does not exist");
            return kExitFailed;
        }
    }
    // Before any picture is read: an output that is an input would replace it.
    try {
        checkNoOutputIsAnInput(jobs, options);
    } catch (const Error& e) {
        std::fprintf(stderr, "korvante-cli: %s\n", errorMessage(e, {}).c_str());
        return kExitFailed;
    }

    installStopHandlers();
    Console console(!options.quiet && isatty(STDERR_FILENO), static_cast<int>(jobs.size()));
    return withOutputWritten(runConversions(jobs, options, console));
}
