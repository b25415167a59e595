#pragma once
// The command line of korvante-cli as a plain value, and its parser.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "relief/height_raster.h"
#include "relief/prepare/preparation.h"
#include "relief/relief_settings.h"
#include "relief/settings_rules.h"
#include "writers/output_format.h"

namespace korvante::cli {

// A command line that cannot be run as given; main turns it into exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class CliMode { Convert, Info, Check, Wedge, Calibrate, Help, Version };

struct CliOptions {
    CliMode mode = CliMode::Convert;
    std::vector<std::string> inputs;  // pictures, or with --check mesh files
    std::string output;     // -o, one input
    std::string outputDir;  // --output-dir, any number of inputs
    std::optional<FormatId> format;
    ReliefSettings settings;         // desktop defaults unless an option changed them; normalised
    std::vector<SettingsNote> notes;  // what normalising the settings changed, and why
    std::optional<bool> edgeBright;   // --edge-colour: paint the frame before the pass
    Preparation preparation;          // the steps between reading the picture and the pass
    // --z-scale: each grid's relief depth at true scale times this, set once
    // the grid is read (relief/true_scale.h).
    std::optional<double> zScale;
    bool depthGiven = false;  // --depth, which --z-scale would override
    // The first lithophane option given (--shape, --thickest, ...), which
    // needs --lithophane; empty when none was.
    std::string lithophaneOption;
    std::string wedgeOutput;  // --calibration-wedge FILE
    std::string photo;        // --calibrate PHOTO
    // --profile: with --calibrate the name to save the result as, with
    // --lithophane the one whose transmittance the plate is made with.
    std::string profile;
    bool transmittanceGiven = false;
    // --fit: --info also fits a B-spline surface to the relief's heights,
    // every pixel centre within the tolerance (--tolerance, else a share of
    // the relief depth, kDefaultToleranceShare).
    bool fit = false;
    std::optional<double> tolerance;
    bool quiet = false;
    int jobs = 1;
};

// Ranges of the options that have none in ReliefSettings; the help states
// them from here too.
inline constexpr int kJobsMin = 1;
inline constexpr int kJobsMax = 64;
inline constexpr int kMaxTrianglesMin = 1;
inline constexpr int kMaxTrianglesMax = 2147483647;
inline constexpr ValueRange kZScaleRange{0.01, 1000.0};
inline constexpr ValueRange kToleranceRange{0.0, 1000.0};
inline constexpr double kDefaultToleranceShare = 0.01;

// The tolerance of --fit for a relief of these settings.
double fitTolerance(const CliOptions& options, const ReliefSettings& settings);

// A number as the help and the messages write it: "0.01", "10000".
std::string numberText(double v);

// "the total depth is raised to 8, ...": a note with its value filled in, in
// the C locale's numbers.
std::string settingsNoteMessage(const SettingsNote& note);

// The settings for one picture: those of the command line, with --z-scale
// its depth at true scale (throws Error when the picture cannot have one).
ReliefSettings settingsForPicture(const CliOptions& options, const Picture& picture);

// args excludes the program name. Throws UsageError with a message that names
// the offending option or value. The settings are normalised
// (normaliseSettings), the notes kept for the user.
CliOptions parseCommandLine(const std::vector<std::string>& args);

// The format of a target path: --format if given, otherwise the format its
// extension picks (any letter case). Throws UsageError when none does.
FormatId formatForOutputPath(const std::string& outputPath, const std::optional<FormatId>& format);

// "iges, stl-ascii, stl-binary, 3mf or obj" (joiner ", " and last " or ")
// and "iges|stl-ascii|stl-binary|3mf|obj" (joiner and last "|"): the
// formats' names for the help and the messages.
std::string formatNameList(const char* joiner, const char* last);

}  // namespace korvante::cli
