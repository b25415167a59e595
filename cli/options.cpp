/*
 * Turns the argument list into CliOptions and checks how the options combine. parseCommandLine
 * walks the arguments, looks each option up in a static table and lets that entry's lambda write
 * straight into the options; numbers pass through rangedDouble or rangedInteger, which throw
 * UsageError naming the option. Once every argument is read, checkInputsAndOutputs rejects
 * combinations that do not fit, and normaliseSettings adjusts the settings and records notes. The
 * functions outside the anonymous namespace, such as formatForOutputPath, settingsForPicture and
 * fitTolerance, are also called by main after parsing.
 */
#include "cli/options.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#include "writers/light_profiles.h"
#include "cli/parse_number.h"
#include "cli/text_list.h"
#include "relief/settings_rules.h"
#include "relief/true_scale.h"

namespace korvante::cli {

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// Always throws. The bounds come in as text so that whole numbers and decimals share one message.
[[noreturn]] void outsideRange(const std::string& option, const std::string& min,
                               const std::string& max, const std::string& text)
{
    throw UsageError(option + " must be between " + min + " and " + max + ", not " + text);
}

// A number too large (or too small) to hold, like 1e400, is out of range
// like any other; only text that is no number at all "needs a number".
double rangedDouble(const std::string& option, const std::string& text, ValueRange range)
{
    const auto value = parseDouble(text);
    if (!value && !isOutOfRangeNumber(text))
        throw UsageError(option + " needs a number, not " + quoted(text));
    // An empty value here means a number out of range. The bounds are inclusive, so with a range
    // of 0 to 1, "1" passes and "1.5" fails with "must be between 0 and 1, not 1.5".
    if (!value || *value < range.min || *value > range.max)
        outsideRange(option, numberText(range.min), numberText(range.max), text);
    return *value;
}

int rangedInteger(const std::string& option, const std::string& text, int min, int max)
{
    const auto value = parseInteger(text);
    if (!value && !isOutOfRangeInteger(text))
        throw UsageError(option + " needs a whole number, not " + quoted(text));
    if (!value || *value < min || *value > max)
        outsideRange(option, std::to_string(min), std::to_string(max), text);
    // The range check keeps the value within min and max, both ints, so this cast loses nothing.
    return static_cast<int>(*value);
}

std::string nonEmptyName(const std::string& option, const std::string& name)
{
    // parseCommandLine rejects an empty argument, but "--output=" splits into a name and an empty
    // value, which only this check catches.
    if (name.empty())
        throw UsageError(option + " was given an empty name");
    return name;
}

// "--levels 0.1,0.9": the black and the white point as shares of the level
// range, the black one below the white one.
void levelsOption(Preparation& p, const std::string& option, const std::string& text)
{
    // The text is split at its first comma; each side is then checked as a share from 0 to 1.
    const auto comma = text.find(',');
    if (comma == std::string::npos)
        throw UsageError(option + " needs two shares of the level range as BLACK,WHITE, not " +
                         quoted(text));
    const ValueRange share{0.0, 1.0};
    const double black = rangedDouble(option, text.substr(0, comma), share);
    const double white = rangedDouble(option, text.substr(comma + 1), share);
    // Equal points are refused too, so "0.5,0.5" fails here.
    if (!(black < white))
        throw UsageError(option + " needs the black point below the white point, not " +
                         quoted(text));
    p.blackPoint = black;
    p.whitePoint = white;
}

// An option of the lithophane's: it sets settings.lithophane and is
// remembered, since without --lithophane it would change nothing.
LithophaneSettings& lithophane(CliOptions& o, const std::string& name)
{
    // Only the first lithophane option given is kept, and checkInputsAndOutputs names it when
    // --lithophane is absent.
    if (o.lithophaneOption.empty())
        o.lithophaneOption = name;
    return o.settings.lithophane;
}

PlateForm plateFormOption(const std::string& text)
{
    // The words are matched exactly and are case-sensitive, like every word value in this table.
    if (text == "flat")
        return PlateForm::Flat;
    if (text == "arc")
        return PlateForm::Arc;
    if (text == "cylinder")
        return PlateForm::Cylinder;
    throw UsageError("--shape must be flat, arc or cylinder, not " + quoted(text));
}

LightMapping lightOption(const std::string& text)
{
    if (text == "linear")
        return LightMapping::Linear;
    if (text == "true")
        return LightMapping::True;
    throw UsageError("--light must be linear or true, not " + quoted(text));
}

FormatId formatOption(const std::string& text)
{
    if (const auto id = formatNamed(text))
        return *id;
    throw UsageError("--format must be " + formatNameList(", ", " or ") + ", not " + quoted(text));
}

// Every extension any format claims, in table order, each once.
std::string claimedExtensionList()
{
    std::vector<std::string> extensions;
    // A format that does not claim its extensions adds none; the linear find keeps the first place
    // of an extension shared by two formats.
    for (const OutputFormat& format : outputFormats())
        for (const char* extension : format.extensions)
            if (format.claimsExtensions &&
                std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
                extensions.emplace_back(extension);
    return joinedList(extensions, ", ", " or ");
}

// apply receives the option's name as typed, long or short, so its error messages quote what was
// written.
struct OptionSpec {
    const char* longName;
    const char* shortName;  // may be null
    bool takesValue;
    std::function<void(CliOptions&, const std::string& name, const std::string& value)> apply;
};

const std::vector<OptionSpec>& optionTable()
{
    // Built once, on first use. A repeated option runs its lambda again and overwrites, so the
    // last value wins.
    static const std::vector<OptionSpec> table = {
        {"--output", "-o", true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.output = nonEmptyName(n, v);
         }},
        {"--output-dir", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.outputDir = nonEmptyName(n, v);
         }},
        {"--format", "-f", true,
         [](CliOptions& o, const std::string&, const std::string& v) { o.format = formatOption(v); }},
        {"--width", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.settings.dimensions.width = rangedDouble(n, v, kWidthRange);
         }},
        {"--depth", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.settings.dimensions.reliefDepth = rangedDouble(n, v, kReliefDepthRange);
             // Recorded so that --depth and --z-scale together can be refused after parsing.
             o.depthGiven = true;
         }},
        {"--z-scale", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.zScale = rangedDouble(n, v, kZScaleRange);
         }},
        {"--border", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.settings.dimensions.borderWidth = rangedDouble(n, v, kBorderWidthRange);
         }},
        {"--total-depth", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.settings.dimensions.boxDepth = rangedDouble(n, v, kBoxDepthRange);
         }},
        {"--decimals", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.settings.dimensions.decimals = rangedInteger(n, v, kDecimalsMin, kDecimalsMax);
         }},
        {"--unit", nullptr, true,
         [](CliOptions& o, const std::string&, const std::string& v) {
             // The accepted words are the unit names themselves, compared exactly.
             if (v == unitName(LengthUnit::Millimetre))
                 o.settings.unit = LengthUnit::Millimetre;
             else if (v == unitName(LengthUnit::Inch))
                 o.settings.unit = LengthUnit::Inch;
             else
                 throw UsageError("--unit must be mm or inch, not " + quoted(v));
         }},
        {"--no-cube", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.closedBox = false; }},
        {"--embossed", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.embossed = true; }},
        {"--dark-low", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.darkIsHigh = false; }},
        {"--ignore-white", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.ignoreWhite = true; }},
        {"--optimise", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.mergeFlatRuns = true; }},
        {"--watertight", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.settings.watertight = true; }},
        {"--max-error", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             // A maximum error also turns on simplification and a watertight mesh, so formatHolds
             // and the --fit checks treat it as a mesh.
             o.settings.maxError = rangedDouble(n, v, kMaxErrorRange);
             o.settings.simplify = true;
             o.settings.watertight = true;
             // Read only by a lithophane, which takes no other simplification.
             o.settings.lithophane.maxError = o.settings.maxError;
         }},
        {"--max-triangles", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             // Unlike --max-error, this leaves the lithophane's own maximum error untouched.
             o.settings.maxTriangles =
                 static_cast<std::uint64_t>(rangedInteger(n, v, kMaxTrianglesMin, kMaxTrianglesMax));
             o.settings.simplify = true;
             o.settings.watertight = true;
         }},
        {"--fit", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.fit = true; }},
        {"--tolerance", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             // Left unset, the tolerance comes from fitTolerance as a share of the relief depth.
             o.tolerance = rangedDouble(n, v, kToleranceRange);
         }},
        {"--lithophane", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) {
             // Only the shape is set; the lithophane options are judged after all arguments, so
             // their order against --lithophane does not matter.
             o.settings.shape = ModelShape::Lithophane;
         }},
        {"--shape", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             // The lithophane helper records the name of the option before handing back the
             // settings to change.
             lithophane(o, n).form = plateFormOption(v);
         }},
        {"--angle", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).arcAngle = rangedDouble(n, v, kArcAngleRange);
         }},
        {"--inside", nullptr, false,
         [](CliOptions& o, const std::string& n, const std::string&) {
             lithophane(o, n).pictureInside = true;
         }},
        {"--thinnest", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).thinnest = rangedDouble(n, v, kPlateThicknessRange);
         }},
        {"--thickest", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).thickest = rangedDouble(n, v, kPlateThicknessRange);
         }},
        {"--light", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).light = lightOption(v);
         }},
        {"--transmittance", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).transmittance = rangedDouble(n, v, kTransmittanceRange);
             // Recorded so that --profile and --transmittance together can be refused after
             // parsing.
             o.transmittanceGiven = true;
         }},
        {"--frame-width", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).frameWidth = rangedDouble(n, v, kFrameWidthRange);
         }},
        {"--frame-thickness", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).frameThickness = rangedDouble(n, v, kPlateThicknessRange);
         }},
        {"--band", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).bandHeight = rangedDouble(n, v, kBandHeightRange);
         }},
        {"--round-corners", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             lithophane(o, n).cornerRadius = rangedDouble(n, v, kCornerRadiusRange);
         }},
        {"--stand", nullptr, false,
         [](CliOptions& o, const std::string& n, const std::string&) { lithophane(o, n).stand = true; }},
        {"--hanger", nullptr, false,
         [](CliOptions& o, const std::string& n, const std::string&) { lithophane(o, n).hanger = true; }},
        {"--edge-colour", nullptr, true,
         [](CliOptions& o, const std::string&, const std::string& v) {
             // Left unset, runInfo paints no edge colour at all.
             if (v == "dark")
                 o.edgeBright = false;
             else if (v == "bright")
                 o.edgeBright = true;
             else
                 throw UsageError("--edge-colour must be dark or bright, not " + quoted(v));
         }},
        {"--pitch", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             // --pitch and --max-side exclude each other, and parseCommandLine checks that only
             // after the loop.
             o.preparation.pitch = rangedDouble(n, v, kPitchRange);
         }},
        {"--max-side", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.preparation.maxSide = rangedInteger(n, v, kMaxSideMin, kMaxSideMax);
         }},
        {"--smooth", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.preparation.smoothSigma = rangedDouble(n, v, kSmoothRange);
         }},
        {"--deterrace", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.preparation.deterrace = true; }},
        {"--gamma", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.preparation.gamma = rangedDouble(n, v, kGammaRange);
         }},
        {"--levels", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) { levelsOption(o.preparation, n, v); }},
        {"--invert", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.preparation.invert = true; }},
        {"--calibration-wedge", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             // The mode and the wedge's file are set together. A later mode option such as --info
             // replaces the mode, while the last of them given decides it.
             o.mode = CliMode::Wedge;
             o.wedgeOutput = nonEmptyName(n, v);
         }},
        {"--calibrate", nullptr, true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.mode = CliMode::Calibrate;
             o.photo = nonEmptyName(n, v);
         }},
        {"--profile", nullptr, true,
         [](CliOptions& o, const std::string&, const std::string& v) {
             // isProfileName decides the name's rules; the message states them for the user.
             if (!isProfileName(v))
                 throw UsageError("--profile needs a name of letters, digits, '-', '_' and '.' (not first), "
                                  "at most " + std::to_string(kLongestProfileName) + " long, not '" + v + "'");
             o.profile = v;
         }},
        {"--info", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.mode = CliMode::Info; }},
        {"--check", nullptr, false,
         [](CliOptions& o, const std::string&, const std::string&) { o.mode = CliMode::Check; }},
        {"--quiet", "-q", false,
         [](CliOptions& o, const std::string&, const std::string&) { o.quiet = true; }},
        {"--jobs", "-j", true,
         [](CliOptions& o, const std::string& n, const std::string& v) {
             o.jobs = rangedInteger(n, v, kJobsMin, kJobsMax);
         }},
    };
    return table;
}

const OptionSpec* findOption(const std::string& name)
{
    // Linear search, matching either the long or the short name.
    for (const auto& entry : optionTable())
        if (name == entry.longName || (entry.shortName && name == entry.shortName))
            return &entry;
    return nullptr;
}

// The wedge is written and a photo read without any picture; the wedge's
// thicknesses come from --thinnest and --thickest, which here need no
// --lithophane.
void checkCalibration(const CliOptions& o)
{
    // Checked first, since neither calibration reads a picture or writes to -o.
    if (!o.inputs.empty())
        throw UsageError(std::string(o.mode == CliMode::Wedge ? "--calibration-wedge" : "--calibrate") +
                         " takes no input picture, not " + quoted(o.inputs.front()));
    if (!o.output.empty() || !o.outputDir.empty())
        throw UsageError(o.mode == CliMode::Wedge
                             ? "--calibration-wedge names its own file; leave out -o and --output-dir"
                             : "--calibrate writes no model; leave out -o and --output-dir");
    // Equal thicknesses fail as well: the wedge needs a range to step through.
    if (!(o.settings.lithophane.thickest > o.settings.lithophane.thinnest))
        throw UsageError("the calibration wedge needs --thickest above --thinnest");
    if (o.mode == CliMode::Wedge) {
        if (!o.profile.empty())
            throw UsageError("--profile names a calibration's result; use it with --calibrate");
        // Without --format, the wedge file's extension must name a format, or formatForOutputPath
        // throws.
        const OutputFormat& format = outputFormat(formatForOutputPath(o.wedgeOutput, o.format));
        // A copy with the shape forced to lithophane, so the format is judged on a mesh even when
        // --lithophane was not given.
        ReliefSettings plate = o.settings;
        plate.shape = ModelShape::Lithophane;
        if (!formatHolds(format, plate))
            throw UsageError(std::string("the calibration wedge is a triangle mesh, which ") +
                             format.name + " does not hold; choose another format");
    }
}

// The extras of a flat framed panel, and bands only where there is a frame
// to have them (a cylinder's frame is its bands).
void checkPlateExtras(const LithophaneSettings& l)
{
    const bool flat = l.form == PlateForm::Flat;
    const bool framed = l.frameWidth > 0.0;
    // Any --band given, even 0, needs a frame; a cylinder is exempt.
    if (l.bandHeight && !framed && l.form != PlateForm::Cylinder)
        throw UsageError("--band sets the height of the frame above and below the picture; give "
                         "--frame-width above 0 too (a cylinder needs none)");
    if (!flat) {
        // Each extra is tested in turn and the first one given is named in the error.
        for (const auto& [given, name] : {std::pair{l.cornerRadius > 0.0, "--round-corners"},
                                          std::pair{l.stand, "--stand"}, std::pair{l.hanger, "--hanger"}})
            if (given)
                throw UsageError(std::string(name) + " is for a flat panel, not with --shape " +
                                 (l.form == PlateForm::Arc ? "arc" : "cylinder"));
        return;
    }
    if (l.cornerRadius > 0.0) {
        if (!framed)
            throw UsageError("--round-corners rounds the frame's corners; give --frame-width above 0");
        // Without --band the band is as high as the frame is wide. With a frame of 5 and a band of
        // 3 the limit is 3: a radius of 3 passes and 4 fails, naming the band height.
        const double band = l.bandHeight.value_or(l.frameWidth);
        const double limit = std::min(l.frameWidth, band);
        if (l.cornerRadius > limit)
            throw UsageError("--round-corners must be at most " + numberText(limit) + ", the frame's " +
                             (band < l.frameWidth ? "band height (--band)" : "width (--frame-width)") +
                             ", not " + numberText(l.cornerRadius));
    }
    // The hanger needs a frame; the stand is not checked here.
    if (l.hanger && !framed)
        throw UsageError("--hanger's tab stands on the frame; give --frame-width above 0");
}

// The fitted surface is written as IGES, the top as one B-spline surface
// with the box's faces; --info shows its figures.
void checkFit(const CliOptions& o)
{
    // A tolerance alone has nothing to fit and is refused.
    if (o.tolerance && !o.fit)
        throw UsageError("--tolerance sets how close the fitted surface keeps to the pixels; add --fit");
    if (!o.fit)
        return;
    if (o.settings.shape == ModelShape::Lithophane)
        throw UsageError("--fit fits a surface to the relief's heights, not to a lithophane");
    // --info writes no file, so the checks of format and mesh options below do not apply.
    if (o.mode == CliMode::Info)
        return;
    // An explicit --format is used, or else -o's extension. When neither names a format, nothing
    // is refused here, and checkInputsAndOutputs then asks for one.
    const std::optional<FormatId> format = o.format ? o.format : formatForExtension(o.output);
    if (format && *format != FormatId::Iges)
        throw UsageError("--fit writes the fitted surface as IGES only (--format iges, or a .igs name); "
                         "STEP comes next");
    for (const auto& [given, option] : {std::pair{o.settings.watertight, "--watertight"},
                                        std::pair{o.settings.simplify, "--max-error"},
                                        std::pair{o.settings.mergeFlatRuns, "--optimise"}})
        if (given)
            throw UsageError(std::string("--fit writes the fitted top with the box's faces; leave out ") +
                             option);
}

void checkInputsAndOutputs(const CliOptions& o)
{
    // Checked before the mode branch, so this also holds for the calibration modes.
    if (o.zScale && o.depthGiven)
        throw UsageError("give --depth or --z-scale, not both: --z-scale sets the depth");
    if (o.mode == CliMode::Wedge || o.mode == CliMode::Calibrate) {
        // Returning here skips the lithophane checks, which is why --thinnest and --thickest need
        // no --lithophane for a wedge.
        checkCalibration(o);
        return;
    }
    // A profile only makes sense for a lithophane.
    if (!o.profile.empty() && o.settings.shape != ModelShape::Lithophane)
        throw UsageError("--profile takes the transmittance of a lithophane; add --lithophane or "
                         "--calibrate");
    if (!o.profile.empty() && o.transmittanceGiven)
        throw UsageError("give --profile or --transmittance, not both: the profile holds one");
    // Any lithophane option without --lithophane is refused, naming the first one given.
    if (!o.lithophaneOption.empty() && o.settings.shape != ModelShape::Lithophane)
        throw UsageError(o.lithophaneOption + " shapes a lithophane; add --lithophane");
    if (o.settings.shape == ModelShape::Lithophane)
        checkPlateExtras(o.settings.lithophane);
    checkFit(o);
    // --check takes mesh files and writes nothing, so none of the output rules below apply to it.
    if (o.mode == CliMode::Check) {
        if (o.inputs.empty())
            throw UsageError("--check needs at least one mesh file");
        if (!o.output.empty() || !o.outputDir.empty())
            throw UsageError("--check writes no file; leave out -o and --output-dir");
        return;
    }
    if (o.inputs.empty())
        throw UsageError("no input picture given");
    if (o.mode == CliMode::Info) {
        // --info reports on exactly one picture and writes no file.
        if (o.inputs.size() != 1)
            throw UsageError("--info takes exactly one picture");
        if (!o.output.empty() || !o.outputDir.empty())
            throw UsageError("--info writes no file; leave out -o and --output-dir");
        return;
    }
    // Exactly one of -o and --output-dir is required.
    if (!o.output.empty() && !o.outputDir.empty())
        throw UsageError("give either -o OUTPUT or --output-dir DIR, not both");
    if (o.output.empty() && o.outputDir.empty())
        throw UsageError("no output given: use -o OUTPUT or --output-dir DIR");
    if (!o.output.empty()) {
        if (o.inputs.size() != 1)
            throw UsageError("-o takes one picture; for several use --output-dir DIR");
        // The result is dropped; the call only serves to refuse an extension that names no format.
        formatForOutputPath(o.output, o.format);  // throws on an unknown extension
    }
    // With a folder there is no file name to read a format from, so --format must be given.
    if (!o.outputDir.empty() && !o.format)
        throw UsageError("with --output-dir, choose the format with --format " +
                         formatNameList("|", "|"));
    // Whenever a format is known, it must be able to hold the model the settings make; the message
    // names the option that made a mesh.
    if (o.format || !o.output.empty()) {
        const OutputFormat& format = outputFormat(formatForOutputPath(o.output, o.format));
        if (!formatHolds(format, o.settings))
            throw UsageError(std::string(o.settings.shape == ModelShape::Lithophane ? "--lithophane"
                                         : o.settings.simplify ? "a simplified relief (--max-error, "
                                                                 "--max-triangles)"
                                                               : "--watertight") +
                             " makes a triangle mesh, which " + format.name +
                             " does not hold; choose another format");
    }
}

}  // namespace

std::string numberText(double v)
{
    char buf[32];
    // %g gives six significant digits and may switch to exponent form: 0.1 gives "0.1", 1000000
    // gives "1e+06".
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

FormatId formatForOutputPath(const std::string& outputPath, const std::optional<FormatId>& format)
{
    // An explicit --format wins over the path's extension.
    if (format)
        return *format;
    if (const auto id = formatForExtension(outputPath))
        return *id;
    throw UsageError("cannot tell the format of " + quoted(outputPath) + " from its extension (" +
                     claimedExtensionList() + "); choose one with --format " +
                     formatNameList("|", "|"));
}

ReliefSettings settingsForPicture(const CliOptions& options, const Picture& picture)
{
    // Without --z-scale the parsed settings are used as they are; with it, trueScaleSettings
    // derives them from the picture.
    if (!options.zScale)
        return options.settings;
    return trueScaleSettings(picture, options.settings, *options.zScale);
}

double fitTolerance(const CliOptions& options, const ReliefSettings& settings)
{
    // main passes in settings after settingsForPicture, so a depth set by --z-scale also sets the
    // default tolerance.
    return options.tolerance.value_or(kDefaultToleranceShare * settings.dimensions.reliefDepth);
}

std::string settingsNoteMessage(const SettingsNote& note)
{
    std::string text = settingsNoteText(note.id);
    // Only the first "%1" is replaced.
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, numberText(note.value));
    return text;
}

std::string formatNameList(const char* joiner, const char* last)
{
    std::vector<std::string> names;
    for (const OutputFormat& format : outputFormats())
        names.emplace_back(format.cliName);
    return joinedList(names, joiner, last);
}

CliOptions parseCommandLine(const std::vector<std::string>& args)
{
    CliOptions o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Checked before anything else, so an empty argument is refused even after "--".
        if (arg.empty())
            throw UsageError("an empty file name was given");
        // "-" and anything after "--" are inputs, as is every argument that does not start with
        // '-'.
        if (optionsEnded || arg == "-" || arg[0] != '-') {
            o.inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Help and version return at once without any checks. "--bogus --help" still fails on
        // --bogus, which is read first.
        if (arg == "--help" || arg == "-h") {
            o.mode = CliMode::Help;
            return o;
        }
        if (arg == "--version") {
            o.mode = CliMode::Version;
            return o;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Only a long option splits at its first '=', so "--output=a=b" gives "a=b", while "-o=x"
        // is looked up whole and is unknown.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const OptionSpec* entry = findOption(name);
        if (!entry)
            throw UsageError("unknown option " + quoted(name));
        // The next argument is taken as the value even if it starts with '-': "--output --width"
        // sets the output to "--width".
        if (entry->takesValue && !value) {
            if (i + 1 >= args.size())
                throw UsageError(name + " needs a value");
            value = args[++i];
        }
        // A flag given a value, such as "--quiet=1", is refused.
        if (!entry->takesValue && value)
            throw UsageError(name + " takes no value");
        // A flag's lambda receives an empty string, which it ignores.
        entry->apply(o, name, value.value_or(std::string()));
    }
    // The checks run after every argument is read, so the order of options never changes their
    // outcome.
    checkInputsAndOutputs(o);
    if (o.preparation.pitch > 0.0 && o.preparation.maxSide > 0)
        throw UsageError("give either --pitch or --max-side, not both");
    // Normalised only after the checks; main prints the notes that change a value unless --quiet
    // is given.
    NormalisedSettings normalised = normaliseSettings(o.settings);
    o.settings = normalised.settings;
    o.notes = std::move(normalised.notes);
    return o;
}

}  // namespace korvante::cli
