/*
 * Turns the parsed command line into conversion jobs with absolute paths and refuses plans whose
 * outputs collide with each other or with an input. runConversions hands out job indices from a
 * shared atomic counter to a pool of threads, the calling thread among them. Each job reports its
 * own outcome, and the flags raised along the way decide the exit code once every thread has
 * joined.
 */
#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "cli/signals.h"
#include "image/picture_input.h"
#include "writers/safe_file.h"

namespace korvante::cli {

namespace {

namespace fs = std::filesystem;

// Absolute and lexically normal, so that two spellings of one path compare equal as strings.
std::string absolutePath(const std::string& path)
{
    return fs::absolute(fs::path(path)).lexically_normal().string();
}

// "-" (standard input) stays as it is: it names no file.
std::string inputPath(const std::string& path)
{
    return isStandardInputName(path) ? path : absolutePath(path);
}

}  // namespace

std::vector<Conversion> planConversions(const CliOptions& options)
{
    std::vector<Conversion> jobs;
    // With -o there is one job, made from the first input only.
    if (!options.output.empty()) {
        jobs.push_back({inputPath(options.inputs.front()), absolutePath(options.output),
                        formatForOutputPath(options.output, options.format)});
        return jobs;
    }
    // Without -o the format has already been set. Each output takes the input's file name with the
    // format's first extension and goes into the output directory.
    const FormatId format = *options.format;
    const char* extension = outputFormat(format).extensions.front();
    const fs::path dir = absolutePath(options.outputDir);
    std::map<std::string, std::string> inputOfOutput;
    for (const auto& input : options.inputs) {
        if (isStandardInputName(input))
            throw UsageError("standard input (-) can only be converted alone, with -o naming the "
                             "output");
        Conversion job{absolutePath(input), "", format};
        fs::path name = fs::path(job.input).filename();
        name.replace_extension(extension);
        job.output = (dir / name).lexically_normal().string();
        // Example: a/photo.jpg and b/photo.png both become DIR/photo.stl, so the second is refused
        // and the message names the first.
        const auto [it, fresh] = inputOfOutput.emplace(job.output, job.input);
        if (!fresh)
            throw UsageError(it->second + " and " + job.input + " would both be written to " +
                             job.output);
        jobs.push_back(job);
    }
    return jobs;
}

void checkNoOutputIsAnInput(const std::vector<Conversion>& jobs, const CliOptions& options)
{
    std::vector<std::string> inputs;
    for (const std::string& input : options.inputs)
        inputs.push_back(input == "-" ? "/dev/stdin" : input);
    for (const Conversion& job : jobs)
        checkOutputIsNoInput(job.output, inputs);
}

int runConversions(const std::vector<Conversion>& jobs, const CliOptions& options, Console& console)
{
    std::atomic<std::size_t> next{0};
    std::atomic<bool> anyFailed{false};
    std::atomic<bool> anyStopped{false};
    auto worker = [&] {
        // next++ gives each job index to exactly one thread, and a thread stops once its index
        // passes the last job.
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            const ConversionReport report = convert(jobs[i], options, console);
            switch (report.outcome) {
            case Outcome::Saved:
                if (!options.quiet)
                    console.printLine(stdout, report.line);
                break;
            case Outcome::Failed:
                anyFailed = true;
                console.printLine(stderr, "korvante-cli: " + report.line);
                break;
            case Outcome::Stopped:
                anyStopped = true;
                if (!report.line.empty())
                    console.printLine(stderr, "korvante-cli: " + report.line);
                break;
            }
        }
    };
    // Example: --jobs 4 with 2 jobs gives 2 threads, one started here plus the calling thread.
    // --jobs 0 still counts as 1.
    const std::size_t threads =
        std::min(static_cast<std::size_t>(std::max(options.jobs, 1)), jobs.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (auto& th : pool)
        th.join();

    // The exit code is 128 + signal only when a conversion actually stopped, so signal 2 gives
    // 130. If every job finished before the signal came, the results alone decide the code.
    if (const int signal = stopSignal(); signal != 0 && anyStopped)
        return 128 + signal;
    return anyFailed ? 1 : 0;
}

}  // namespace korvante::cli
