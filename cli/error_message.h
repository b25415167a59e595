#pragma once
// How korvante-cli words an error of the core, from the error's parts.
#include <string>

#include "relief/errors.h"

namespace korvante::cli {

// A picture error reads "Cannot read the picture "PATH": PROBLEM (REASON).",
// every other error "PATH: PROBLEM (REASON)"; the reason is the system's, when
// it gave one. An error that concerns no file is told about fallbackPath, the
// file whose conversion failed.
std::string errorMessage(const Error& error, const std::string& fallbackPath);

}  // namespace korvante::cli
