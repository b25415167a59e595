#pragma once
// The texts of --help and --version.
#include <string>

namespace korvante::cli {

std::string HelpText();
std::string VersionText();

}  // namespace korvante::cli
