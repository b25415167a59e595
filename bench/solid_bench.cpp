// The watertight solid through the whole program: korvante-cli converts a
// generated 3000 x 2000 picture to the standard binary STL and, in the same
// run and alternating with it, to the watertight solid as binary STL, 3MF and
// OBJ. Each run is a child process, so its time and peak memory are those a
// user sees.
//
//   bench_solid_bench [FOLDER] [ROUNDS]   (default: a folder under $TMPDIR, 2)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_picture.h"

namespace fs = std::filesystem;

namespace {

struct Run {
    double seconds = 0.0;
    double peakMb = 0.0;
    double megabytes = 0.0;
};

Run runCli(const std::vector<std::string>& args, const fs::path& output)
{
    std::vector<char*> argv;
    std::string program = KORVANTE_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMb = usage.ru_maxrss / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "korvante-cli failed\n");
        std::exit(1);
    }
    run.megabytes = static_cast<double>(fs::file_size(output)) / 1e6;
    fs::remove(output);
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    fs::path folder;
    bool ownFolder = false;
    if (argc > 1) {
        folder = argv[1];
    } else {
        std::string pattern = (fs::temp_directory_path() / "korvante-solid-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            return 1;
        }
        folder = pattern;
        ownFolder = true;
    }
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 2;

    const int width = 3000, height = 2000;
    const std::string picture = makePicture(folder, width, height);
    const double pictureMb = width * double(height) / 1e6;
    struct Case {
        const char* name;
        std::vector<std::string> options;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"standard STL binary", {"-f", "stl-binary"}, "out.stl"},
        {"watertight STL binary", {"--watertight", "-f", "stl-binary"}, "out.stl"},
        {"3MF", {"-f", "3mf"}, "out.3mf"},
        {"OBJ", {"-f", "obj"}, "out.obj"},
    };
    // The best of the rounds: on a shared machine the others include waits.
    std::map<std::string, Run> best;
    for (int round = 0; round < rounds; ++round)
        for (const Case& c : cases) {
            std::vector<std::string> args = c.options;
            const fs::path output = folder / c.file;
            args.insert(args.end(), {"-q", picture, "-o", output.string()});
            const Run run = runCli(args, output);
            Run& b = best[c.name];
            if (b.seconds == 0.0 || run.seconds < b.seconds)
                b = {run.seconds, std::max(b.peakMb, run.peakMb), run.megabytes};
            else
                b.peakMb = std::max(b.peakMb, run.peakMb);
        }
    const double standard = best["standard STL binary"].seconds;
    const double standardMb = best["standard STL binary"].megabytes;
    std::printf("picture %dx%d (%.1f MB gray), best of %d rounds\n", width, height, pictureMb, rounds);
    for (const Case& c : cases) {
        const Run& r = best[c.name];
        std::printf("%-22s %6.2f s  x%.2f of standard  %8.1f MB file (x%.2f)  peak RSS %6.1f MB "
                    "(picture + %.1f MB)\n",
                    c.name, r.seconds, r.seconds / standard, r.megabytes, r.megabytes / standardMb,
                    r.peakMb, r.peakMb - pictureMb);
    }
    fs::remove(picture);
    if (ownFolder)
        fs::remove_all(folder);
    return 0;
}
