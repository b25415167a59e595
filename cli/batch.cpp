#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "cli/signals.h"

namespace korvante::cli {

namespace {

namespace fs = std::filesystem;

std::string AbsolutePath(const std::string& path)
{
    return fs::absolute(fs::path(path)).lexically_normal().string();
}

}  // namespace

std::vector<TConversion> PlanConversions(const TCliOptions& options)
{
    std::vector<TConversion> jobs;
    if (!options.Output.empty()) {
        jobs.push_back({AbsolutePath(options.Inputs.front()), AbsolutePath(options.Output),
                        KindForOutputPath(options.Output, options.Format)});
        return jobs;
    }
    const TOutputKind kind = *options.Format;
    const fs::path dir = AbsolutePath(options.OutputDir);
    std::map<std::string, std::string> inputOfOutput;
    for (const auto& input : options.Inputs) {
        TConversion job{AbsolutePath(input), "", kind};
        fs::path name = fs::path(job.Input).filename();
        name.replace_extension(ExtensionFor(kind));
        job.Output = (dir / name).lexically_normal().string();
        const auto [it, fresh] = inputOfOutput.emplace(job.Output, job.Input);
        if (!fresh)
            throw UsageError(it->second + " and " + job.Input + " would both be written to " +
                             job.Output);
        jobs.push_back(job);
    }
    return jobs;
}

int RunConversions(const std::vector<TConversion>& jobs, const TCliOptions& options, Console& console)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> anyFailed{false};
    auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const TConversionReport report = Convert(jobs[i], options, console);
            switch (report.Outcome) {
            case TOutcome::Saved:
                if (!options.Quiet)
                    console.PrintLine(stdout, report.Line);
                break;
            case TOutcome::Failed:
                anyFailed = true;
                console.PrintLine(stderr, "korvante-cli: " + report.Line);
                break;
            case TOutcome::Stopped:
                if (!report.Line.empty())
                    console.PrintLine(stderr, "korvante-cli: " + report.Line);
                break;
            }
        }
    };
    const std::size_t threads =
        std::min(static_cast<std::size_t>(std::max(options.Jobs, 1)), jobs.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (auto& th : pool)
        th.join();

    if (const int signal = StopSignal())
        return 128 + signal;
    return anyFailed ? 1 : 0;
}

}  // namespace korvante::cli
