#pragma once
// `korvante-cli --check FILE...`: whether mesh files are closed solids.
#include <cstdio>
#include <string>
#include <vector>

namespace korvante::cli {

// Prints each file's report to out (reports apart by an empty line) and each
// unreadable file's reason to err. Returns 0 when every file is watertight,
// 1 when any is not or cannot be read.
int runChecks(const std::vector<std::string>& files, std::FILE* out, std::FILE* err);

}  // namespace korvante::cli
