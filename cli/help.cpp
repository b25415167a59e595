/*
 * Builds the --help and --version texts. Most option lines are laid out by optionText, which
 * starts each description at a fixed column and wraps it. The lists of formats, families and
 * extensions come from outputFormats, and the ranges and defaults from named range constants and
 * default-built settings, so the text follows the code when those change. Some blocks are raw
 * strings laid out by hand to the same columns. helpText joins all sections in a fixed order under
 * the usage lines.
 */
#include "cli/help.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "cli/options.h"
#include "cli/text_list.h"
#include "korvante/version.h"
#include "relief/prepare/preparation.h"
#include "writers/output_format.h"

namespace korvante::cli {

namespace {

// The hand-written raw-string blocks in this file indent their continuation lines to this same
// column.
constexpr std::size_t kDescriptionColumn = 25;
// A word goes on the current line only if the line then ends at or before this column.
constexpr std::size_t kLineWidth = 77;

// One option: its head, then its description from column 25, wrapped at word
// boundaries so that no line passes kLineWidth.
std::string optionText(const std::string& head, const std::string& description)
{
    // A head that reaches the descriptions' column gets a line of its own.
    std::string text = head.size() < kDescriptionColumn
                           ? head + std::string(kDescriptionColumn - head.size(), ' ')
                           : head + "\n" + std::string(kDescriptionColumn, ' ');
    // column tracks the length of the current line, indentation included.
    std::size_t column = kDescriptionColumn;
    // lineStarted stays false until a word is on the line, so a line's first word gets no leading
    // space and is never wrapped away.
    bool lineStarted = false;
    std::istringstream words(description);
    // The stream splits on any whitespace, so runs of spaces or line breaks in a description
    // become single spaces.
    for (std::string word; words >> word;) {
        // Example: at column 70, a 7-letter word needs 70 + 1 + 7 = 78, which is more than 77, so
        // it starts a new line. A word too long even for an empty line is still placed, since the
        // test needs a started line.
        if (lineStarted && column + 1 + word.size() > kLineWidth) {
            text += "\n" + std::string(kDescriptionColumn, ' ');
            column = kDescriptionColumn;
            lineStarted = false;
        }
        if (lineStarted) {
            text += ' ';
            ++column;
        }
        // column advances by the word's length, so the next test sees where the line ends.
        text += word;
        column += word.size();
        lineStarted = true;
    }
    // Every option ends with a line break, so option texts can simply be concatenated.
    return text + "\n";
}

// "IGES, STL, 3MF or OBJ": each family once, a family being the first word
// of its formats' names.
std::string formatFamilies()
{
    // Families keep the order in which outputFormats first lists them.
    std::vector<std::string> families;
    for (const OutputFormat& format : outputFormats()) {
        const std::string name = format.name;
        // A name without a space is its own family, since find then gives npos and substr takes
        // the whole name. Example: "STL Binary" and "STL ASCII" both give STL.
        const std::string family = name.substr(0, name.find(' '));
        if (std::find(families.begin(), families.end(), family) == families.end())
            families.push_back(family);
    }
    return joinedList(families, ", ", " or ");
}

// ".igs, .stl, .3mf or .obj": the extensions a batch gives its files.
std::string batchExtensions()
{
    // Extensions keep the order of the formats in which they first appear.
    std::vector<std::string> extensions;
    for (const OutputFormat& format : outputFormats()) {
        // Only the first extension of each format counts, the one a batch output gets, and formats
        // that share it appear once.
        const std::string extension = format.extensions.front();
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
            extensions.push_back(extension);
    }
    return joinedList(extensions, ", ", " or ");
}

// ".igs/.iges IGES, .stl STL binary": which extension picks which format.
std::string extensionChoices()
{
    std::vector<std::string> choices;
    for (const OutputFormat& format : outputFormats()) {
        // Formats that do not claim their extensions are skipped, so only extensions that choose a
        // format by themselves are listed.
        if (!format.claimsExtensions)
            continue;
        std::vector<std::string> extensions(format.extensions.begin(), format.extensions.end());
        // All of a format's extensions are joined by slashes, for example ".igs/.iges", before its
        // name.
        choices.push_back(joinedList(extensions, "/", "/") + " " + format.name);
    }
    // Choices are separated by commas throughout, with no "or" before the last.
    return joinedList(choices, ", ", ", ");
}

// The --output-dir and --format lines list extensions and names computed from the format table at
// each call.
std::string outputOptions()
{
    return optionText("  -o, --output FILE", "write the relief to FILE") +
           optionText("      --output-dir DIR",
                      "write one file per input into DIR, named after the input with the "
                      "format's extension (" +
                          batchExtensions() + ")") +
           optionText("  -f, --format FORMAT", formatNameList(", ", " or ") +
                                                   "; without it the extension of FILE decides: " +
                                                   extensionChoices()) +
           optionText("      --info",
                      "print the picture's figures and the estimates for the chosen settings "
                      "instead of converting");
}

// Ranges are printed through numberText, the same formatting the defaults use.
std::string rangeText(ValueRange range)
{
    return numberText(range.min) + ".." + numberText(range.max);
}

// Integer ranges such as decimals, max side and jobs are printed with to_string.
std::string rangeText(int min, int max) { return std::to_string(min) + ".." + std::to_string(max); }

// The ranges are those the parser holds each value to, the defaults those a
// command line without the option gets.
std::string reliefOptions()
{
    // A CliOptions built with no arguments supplies the default shown in parentheses for each
    // dimension.
    const CliOptions defaults;
    const ReliefDimensions& d = defaults.settings.dimensions;
    // These lines are written by hand to the 25-column layout rather than through optionText, so
    // edits must keep the descriptions aligned and within the width.
    return "      --width N          relief width in X, " + rangeText(kWidthRange) + " (" +
           numberText(d.width) + ")\n" +
           "      --depth N          relief height span in Z, " + rangeText(kReliefDepthRange) +
           " (" + numberText(d.reliefDepth) + ")\n" +
           "      --z-scale X        an elevation grid's depth at the scale its width\n"
           "                         gives, exaggerated X times (" + rangeText(kZScaleRange) + R"();
                         needs a grid with a cell size, not with --depth
)" +
           "      --border N         border width of the box, " + rangeText(kBorderWidthRange) +
           " (" + numberText(d.borderWidth) + ")\n" +
           "      --total-depth N    total depth of the box, " + rangeText(kBoxDepthRange) + " (" +
           numberText(d.boxDepth) + R"(); in a
                         recessed box it is raised to the depth if smaller
      --decimals N       decimals written in STL ASCII and IGES, )" +
           rangeText(kDecimalsMin, kDecimalsMax) + " (" + std::to_string(d.decimals) + R"()
      --unit mm|inch     unit of the numbers, written into IGES files (mm)
      --no-cube          no box around the relief
      --embossed         relief stands above the box top (default: sunk in)
      --dark-low         dark pixels low (default: dark pixels high); an
                         elevation grid's larger values stand high unless
                         this turns it over
      --ignore-white     leave out cells with a pure white corner
      --optimise         merge flat neighbouring cells of a row; with
                         --watertight, merge exactly planar areas of the top
      --watertight       write a closed solid that slicers accept as it is:
                         walls and bottom joined to every edge corner, white
                         holes cut through; not with IGES
      --max-error E      a watertight solid whose top keeps every pixel
                         centre within E (unit of the numbers, )" +
           rangeText(kMaxErrorRange) + R"() of
                         its height with as few triangles as it can; not
                         with IGES
      --max-triangles N  a watertight solid of at most N triangles in all,
                         its top as close to the pixels as N allows; with
                         --max-error, whichever is reached first
)" + optionText("      --fit",
                           "fit one B-spline surface to the relief's heights and write it as "
                           "IGES, the top as one surface with the box's faces (--format iges or "
                           "a .igs name); with --info, print its poles (fit_poles), the largest "
                           "distance of a pixel centre from it (fit_error) and the tolerance") +
           optionText("      --tolerance E",
                      "how far (unit of the numbers, " + rangeText(kToleranceRange) +
                          ") a pixel centre may lie from the fitted surface (" +
                          numberText(kDefaultToleranceShare * 100) + " % of the relief depth)") +
           R"(      --edge-colour dark|bright
                         paint the picture's one-pixel frame in its darkest
                         or brightest gray before the conversion
)";
}

std::string lithophaneOptions()
{
    // Defaults come from a default-built LithophaneSettings.
    const LithophaneSettings d;
    // One plate-thickness range is shared by --thinnest, --thickest and --frame-thickness.
    const std::string thickness = rangeText(kPlateThicknessRange);
    // Each lithophane option goes through optionText, while the closing note about --width is
    // indented like a section note.
    return optionText("      --lithophane",
                      "make a lithophane instead of a relief: a plate whose thickness follows the "
                      "picture, white thinnest and black thickest, that shows the picture when lit "
                      "from behind; the picture's relief faces the viewer, the back is flat; not "
                      "with IGES") +
           optionText("      --shape flat|arc|cylinder",
                      "the plate flat, bent round an arc or closed into a cylinder (flat)") +
           optionText("      --angle DEG", "the degrees the arc spans, frame included, " +
                                               rangeText(kArcAngleRange) + " (" +
                                               numberText(d.arcAngle) + ")") +
           optionText("      --inside",
                      "the picture on the inside of the arc or cylinder (default: outside)") +
           optionText("      --thinnest N", "thickness under white, " + thickness + " (" +
                                                 numberText(d.thinnest) + ")") +
           optionText("      --thickest N", "thickness under black, " + thickness + " (" +
                                                 numberText(d.thickest) + ")") +
           optionText("      --light linear|true",
                      "thickness linear in the gray, or chosen so that the light let through "
                      "matches the picture's brightness (linear)") +
           optionText("      --transmittance T",
                      "the share of light 1 mm of the material lets through, for --light true, " +
                          rangeText(kTransmittanceRange) + " (" + numberText(d.transmittance) + ")") +
           optionText("      --frame-width N", "width of the frame round the picture, " +
                                                    rangeText(kFrameWidthRange) + "; 0 for none (" +
                                                    numberText(d.frameWidth) + ")") +
           optionText("      --frame-thickness N",
                      "thickness of the frame, " + thickness +
                          " (the thickest); one between the thinnest and the thickest is raised "
                          "to the thickest") +
           optionText("      --band N",
                      "height of the frame above and below the picture, " + rangeText(kBandHeightRange) +
                          " (the frame's width); a cylinder's plain bands for a lamp's fittings") +
           optionText("      --round-corners R",
                      "round the outer corners of a flat framed panel, R at most the frame's width "
                      "and band (0: square)") +
           optionText("      --stand",
                      "a foot along a flat panel's lower edge to stand it upright: as wide as the "
                      "panel, 3/10 of its height deep and 1/10 high (at least 3 and 1 times the "
                      "plate's thickness), centred on the plate") +
           optionText("      --hanger",
                      "a tab on top of a flat framed panel with a 5 mm hole for a nail") +
           "  --width is the picture's width along the plate's surface.\n";
}

std::string preparationOptions()
{
    // The closing note is indented by two spaces, as section notes are, not to the description
    // column.
    return optionText("      --pitch P",
                      "resample the picture so that pixel centres lie P apart in the model (unit "
                      "of the numbers, " + rangeText(kPitchRange) + ")") +
           optionText("      --max-side N",
                      "resample the picture so that its longer side has N pixels (" +
                          rangeText(kMaxSideMin, kMaxSideMax) + "); not with --pitch") +
           optionText("      --smooth S",
                      "blur the heights with a Gaussian of S pixels (" + rangeText(kSmoothRange) +
                          ")") +
           optionText("      --deterrace",
                      "turn the steps of few gray levels into slopes, moving no pixel by more than "
                      "half a level") +
           optionText("      --levels B,W",
                      "map the share B of the level range to the lowest height and W to the "
                      "highest (each 0..1, B below W)") +
           optionText("      --gamma G",
                      "raise the heights' middle (G above 1) or lower it (" + rangeText(kGammaRange) +
                          ")") +
           optionText("      --invert", "turn the heights upside down") +
           "  Each step is optional; they run in the order above. Cells left out (white\n"
           "  with --ignore-white) take no part and stay out.\n";
}

std::string runningOptions()
{
    // The default job count is read from a default-built CliOptions, and the lines are laid out by
    // hand at the description column.
    return "  -j, --jobs N           convert up to N pictures at once (" +
           rangeText(kJobsMin, kJobsMax) + ", default " + std::to_string(CliOptions{}.jobs) +
           ")\n"
           "  -q, --quiet            no progress bar and no status line\n"
           "  -h, --help             show this help\n"
           "      --version          show the version\n";
}

std::string checkOptions()
{
    // The text lists what the mesh report prints and the exit code rule.
    return optionText("      --check",
                      "read each INPUT as a mesh file (STL ASCII or binary, 3MF, OBJ) and "
                      "print whether it is a watertight solid: its triangles, vertices, open, "
                      "non-manifold and flipped edges, degenerate triangles, shells and volume; "
                      "exit code 1 if any file is not watertight or cannot be read");
}

std::string calibrationOptions()
{
    // The wedge and photo options, with --profile serving both --calibrate and --lithophane.
    return optionText("      --calibration-wedge FILE",
                      "write a test print of 10 steps from --thinnest to --thickest in a frame, "
                      "a window in the frame over the thinnest step") +
           optionText("      --calibrate PHOTO",
                      "measure the steps of a photo of the printed wedge lit from behind, "
                      "cropped to its steps or to the frame's outer edge (give the print's "
                      "--width and --frame-width), and print the transmittance of 1 mm, the "
                      "light level and the fit's residual") +
           optionText("      --profile NAME",
                      "with --calibrate save the result under NAME; with --lithophane print "
                      "with true light and the transmittance saved under NAME");
}

}  // namespace

std::string helpText()
{
    // The usage lines and section headings are raw-string text. Every section builder ends its
    // text with a line break, so the next heading or blank line falls into place.
    return R"(Usage: korvante-cli [options] INPUT -o OUTPUT
       korvante-cli [options] INPUT... --output-dir DIR --format FORMAT
       korvante-cli [options] --info INPUT
       korvante-cli --check FILE...
       korvante-cli [--thinnest N --thickest N] --calibration-wedge FILE
       korvante-cli [--thinnest N --thickest N] --calibrate PHOTO [--profile NAME]

Turns a picture (BMP, JPEG, PNG or TIFF) or an elevation grid (GeoTIFF, ESRI
ASCII grid) into a 3D relief: every pixel's brightness or every cell's value
becomes a height. The relief is written as )" + formatFamilies() + R"(; 3MF and OBJ
always hold the closed solid of --watertight. INPUT may be a pipe; "-" reads
the picture from standard input (alone, with -o or --info).

Output:
)" + outputOptions() + R"(
Relief settings (defaults as in the desktop program):
)" + reliefOptions() + R"(
Lithophane:
)" + lithophaneOptions() + R"(
Preparing the picture (none by default):
)" + preparationOptions() + R"(
Calibrating the light through a material:
)" + calibrationOptions() + R"(
Running:
)" + runningOptions() + R"(
Checking mesh files:
)" + checkOptions() + R"(
Ctrl-C stops a conversion after the current row; the target file is left as
it was. Exit codes: 0 success, 1 a conversion failed, 2 bad command line,
130 stopped by Ctrl-C, 143 stopped by SIGTERM.

Examples:
  korvante-cli photo.jpg -o photo.stl
  korvante-cli --format stl-ascii --width 100 --depth 5 logo.png -o logo.stl
  korvante-cli --jobs 2 --format iges *.bmp --output-dir out
  korvante-cli --info --no-cube photo.jpg
  korvante-cli --z-scale 2 --width 200 --embossed terrain.asc -o terrain.stl
  korvante-cli --lithophane --shape cylinder --width 150 photo.jpg -o lamp.stl
  korvante-cli --check photo.stl logo.3mf
  korvante-cli --calibrate wedge.jpg --profile white-pla
)";
}

// A single line ending with a line break that names the program and kVersion.
std::string versionText() { return std::string("korvante-cli ") + kVersion + "\n"; }

}  // namespace korvante::cli
