#pragma once
// Turning the command line into conversions and running them, one after the
// other or on several threads.
#include <vector>

#include "cli/convert.h"

namespace korvante::cli {

// Absolute paths and output names for every input. Throws UsageError when two
// inputs would write the same file, which would silently lose one of them.
std::vector<Conversion> planConversions(const CliOptions& options);

// Throws FileError when an output is the same file as any input (through any
// name or link), so that nothing is read before the run is refused.
void checkNoOutputIsAnInput(const std::vector<Conversion>& jobs, const CliOptions& options);

// Runs every conversion; one failure does not stop the others, a stop signal
// stops them all. Returns the exit code: 0, 1 if any failed, 128 + signal
// when a stop signal kept a conversion from its file. A file already in
// place when the signal came is saved: that run succeeded.
int runConversions(const std::vector<Conversion>& jobs, const CliOptions& options,
                   Console& console);

}  // namespace korvante::cli
