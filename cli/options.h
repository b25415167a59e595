#pragma once
// The command line of korvante-cli as a plain value, and its parser.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "relief/quad.h"
#include "relief/werte.h"

namespace korvante::cli {

// A command line that cannot be run as given; main turns it into exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TCliMode { Convert, Info, Help, Version };

struct TCliOptions {
    TCliMode Mode = TCliMode::Convert;
    std::vector<std::string> Inputs;
    std::string Output;     // -o, one input
    std::string OutputDir;  // --output-dir, any number of inputs
    std::optional<TOutputKind> Format;
    TReliefSettings Settings;         // desktop defaults unless an option changed them
    std::optional<bool> EdgeBright;   // --edge-colour: paint the frame before the pass
    bool Quiet = false;
    int Jobs = 1;
};

inline constexpr int kJobsMax = 64;

// args excludes the program name. Throws UsageError with a message that names
// the offending option or value. The total-depth rule is already applied.
TCliOptions ParseCommandLine(const std::vector<std::string>& args);

// The output kind of a target path: --format if given, otherwise the
// extension (.igs/.iges IGES, .stl STL binary, any letter case).
TOutputKind KindForOutputPath(const std::string& outputPath, const std::optional<TOutputKind>& format);

// The file extension written for a kind in a batch: ".igs" or ".stl".
const char* ExtensionFor(TOutputKind kind);

}  // namespace korvante::cli
