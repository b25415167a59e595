#pragma once
// One picture to one model file, and the line that tells the user about it.
#include <cstdint>
#include <optional>
#include <string>

#include "cli/options.h"
#include "cli/progress.h"

namespace korvante::cli {

struct TConversion {
    std::string Input;   // absolute, lexically normal
    std::string Output;  // absolute, lexically normal
    TOutputKind Kind = TOutputKind::okStlBinary;
};

enum class TOutcome { Saved, Failed, Stopped };

struct TConversionReport {
    TOutcome Outcome = TOutcome::Failed;
    std::string Line;  // the status text, the error or the stop notice (empty: say nothing)
};

TConversionReport Convert(const TConversion& job, const TCliOptions& options, Console& console);

// The save command's status text: "STL Binary File /x.stl saved with 10 surfaces",
// followed with optimisation by the reduction against the unoptimised count.
// An unoptimised count of 0 has no reduction to show (it would divide by zero).
std::string SavedStatusText(TOutputKind kind, const std::string& path, std::int64_t surfaces,
                            std::optional<std::int64_t> unoptimised);

}  // namespace korvante::cli
