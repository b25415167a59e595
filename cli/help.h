#pragma once
// The texts of --help and --version.
#include <string>

namespace korvante::cli {

std::string helpText();
std::string versionText();

}  // namespace korvante::cli
