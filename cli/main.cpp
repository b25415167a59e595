// korvante-cli: converts pictures to relief models from the command line.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/batch.h"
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

int UsageFailure(const UsageError& e)
{
    std::fprintf(stderr, "korvante-cli: %s\nTry 'korvante-cli --help' for more information.\n",
                 e.what());
    return kExitUsage;
}

int RunInfo(const TCliOptions& options)
{
    const std::string input =
        std::filesystem::absolute(options.Inputs.front()).lexically_normal().string();
    try {
        TPicture picture = LoadPictureFile(input);
        if (options.EdgeBright)
            PaintEdgeColour(picture, *options.EdgeBright);
        std::fputs(InfoText(picture, options.Settings).c_str(), stdout);
        return 0;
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

    TCliOptions options;
    try {
        options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& e) {
        return UsageFailure(e);
    }

    switch (options.Mode) {
    case TCliMode::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case TCliMode::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case TCliMode::Info:
        return RunInfo(options);
    case TCliMode::Convert:
        break;
    }

    std::vector<TConversion> jobs;
    try {
        jobs = PlanConversions(options);
    } catch (const UsageError& e) {
        return UsageFailure(e);
    }
    if (!options.OutputDir.empty()) {
        const auto dir = std::filesystem::path(jobs.front().Output).parent_path();
        if (!std::filesystem::is_directory(dir)) {
            std::fprintf(stderr, "korvante-cli: the output folder %s does not exist\n", dir.c_str());
            return kExitFailed;
        }
    }

    InstallStopHandlers();
    Console console(!options.Quiet && isatty(STDERR_FILENO), static_cast<int>(jobs.size()));
    return RunConversions(jobs, options, console);
}
