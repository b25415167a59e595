#pragma once
// One picture to one model file, and the line that tells the user about it.
#include <cstdint>
#include <optional>
#include <string>

#include "cli/options.h"
#include "cli/progress.h"

namespace korvante::cli {

struct Conversion {
    std::string input;   // absolute, lexically normal
    std::string output;  // absolute, lexically normal
    FormatId format = FormatId::StlBinary;
};

enum class Outcome { Saved, Failed, Stopped };

struct ConversionReport {
    Outcome outcome = Outcome::Failed;
    std::string line;  // the status text, the error or the stop notice (empty: say nothing)
};

ConversionReport convert(const Conversion& job, const CliOptions& options, Console& console);

// The save command's status text: "STL Binary file /x.stl saved with 10 surfaces",
// followed with optimisation by the reduction against the unoptimised count.
// An unoptimised count of 0 has no reduction to show (it would divide by zero).
std::string savedStatusText(FormatId format, const std::string& path, std::int64_t surfaces,
                            std::optional<std::int64_t> unoptimised);

}  // namespace korvante::cli
