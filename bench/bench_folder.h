#pragma once
// Where a benchmark writes its files.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The folder a benchmark works in: argv[1], or a fresh one under $TMPDIR
// named after the benchmark, which the caller removes when own is set.
inline std::filesystem::path benchFolder(int argc, char** argv, const std::string& name, bool& own)
{
    own = false;
    if (argc > 1)
        return argv[1];
    std::string pattern = (std::filesystem::temp_directory_path() / ("korvante-" + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    own = true;
    return pattern;
}
