#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "cli/parse_number.h"

namespace korvante::cli {

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string NumberText(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

double RangedDouble(const std::string& option, const std::string& text, TWerteRange range)
{
    const auto value = ParseDouble(text);
    if (!value)
        throw UsageError(option + " needs a number, not " + Quoted(text));
    if (*value < range.Min || *value > range.Max)
        throw UsageError(option + " must be between " + NumberText(range.Min) + " and " +
                         NumberText(range.Max) + ", not " + text);
    return *value;
}

int RangedInteger(const std::string& option, const std::string& text, int min, int max)
{
    const auto value = ParseInteger(text);
    if (!value)
        throw UsageError(option + " needs a whole number, not " + Quoted(text));
    if (*value < min || *value > max)
        throw UsageError(option + " must be between " + std::to_string(min) + " and " +
                         std::to_string(max) + ", not " + text);
    return static_cast<int>(*value);
}

TOutputKind FormatNamed(const std::string& text)
{
    if (text == "iges")
        return TOutputKind::okIges;
    if (text == "stl-ascii")
        return TOutputKind::okStlAscii;
    if (text == "stl-binary")
        return TOutputKind::okStlBinary;
    throw UsageError("--format must be iges, stl-ascii or stl-binary, not " + Quoted(text));
}

std::string Lowercase(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

struct TOptionSpec {
    const char* Long;
    const char* Short;  // may be null
    bool TakesValue;
    std::function<void(TCliOptions&, const std::string& name, const std::string& value)> Apply;
};

const std::vector<TOptionSpec>& OptionTable()
{
    static const std::vector<TOptionSpec> table = {
        {"--output", "-o", true,
         [](TCliOptions& o, const std::string&, const std::string& v) { o.Output = v; }},
        {"--output-dir", nullptr, true,
         [](TCliOptions& o, const std::string&, const std::string& v) { o.OutputDir = v; }},
        {"--format", "-f", true,
         [](TCliOptions& o, const std::string&, const std::string& v) { o.Format = FormatNamed(v); }},
        {"--width", nullptr, true,
         [](TCliOptions& o, const std::string& n, const std::string& v) {
             o.Settings.Werte.Breite = RangedDouble(n, v, kBreiteRange);
         }},
        {"--depth", nullptr, true,
         [](TCliOptions& o, const std::string& n, const std::string& v) {
             o.Settings.Werte.Tiefe = RangedDouble(n, v, kTiefeRange);
         }},
        {"--border", nullptr, true,
         [](TCliOptions& o, const std::string& n, const std::string& v) {
             o.Settings.Werte.Rand = RangedDouble(n, v, kRandRange);
         }},
        {"--total-depth", nullptr, true,
         [](TCliOptions& o, const std::string& n, const std::string& v) {
             o.Settings.Werte.Gesamttiefe = RangedDouble(n, v, kGesamttiefeRange);
         }},
        {"--decimals", nullptr, true,
         [](TCliOptions& o, const std::string& n, const std::string& v) {
             o.Settings.Werte.Stellen = RangedInteger(n, v, kStellenMin, kStellenMax);
         }},
        {"--unit", nullptr, true,
         [](TCliOptions& o, const std::string&, const std::string& v) {
             if (v == "mm")
                 o.Settings.UnitIndex = 0;
             else if (v == "inch")
                 o.Settings.UnitIndex = 1;
             else
                 throw UsageError("--unit must be mm or inch, not " + Quoted(v));
         }},
        {"--no-cube", nullptr, false,
         [](TCliOptions& o, const std::string&, const std::string&) { o.Settings.Wuerfel = false; }},
        {"--embossed", nullptr, false,
         [](TCliOptions& o, const std::string&, const std::string&) { o.Settings.Erhaben = true; }},
        {"--dark-low", nullptr, false,
         [](TCliOptions& o, const std::string&, const std::string&) { o.Settings.SchwarzDick = false; }},
        {"--ignore-white", nullptr, false,
         [](TCliOptions& o, const std::string&, const std::string&) { o.Settings.Transparent = true; }},
        {"--optimise", nullptr, false,
         [](TCliOptions& o, const std::string&, const std::string&) { o.Settings.Optimieren = true; }},
        {"--edge-colour", nullptr, true,
         [](TCliOptions& o, const std::string&, const std::string& v) {
             if (v == "dark")
                 o.EdgeBright = false;
             else if (v == "bright")
                 o.EdgeBright = true;
             else
                 throw UsageError("--edge-colour must be dark or bright, not " + Quoted(v));
         }},
        {"--info", nullptr, false,
         [](TCliOptions& o, const std::string&, const std::string&) { o.Mode = TCliMode::Info; }},
        {"--quiet", "-q", false,
         [](TCliOptions& o, const std::string&, const std::string&) { o.Quiet = true; }},
        {"--jobs", "-j", true,
         [](TCliOptions& o, const std::string& n, const std::string& v) {
             o.Jobs = RangedInteger(n, v, 1, kJobsMax);
         }},
    };
    return table;
}

const TOptionSpec* FindOption(const std::string& name)
{
    for (const auto& entry : OptionTable())
        if (name == entry.Long || (entry.Short && name == entry.Short))
            return &entry;
    return nullptr;
}

void CheckInputsAndOutputs(const TCliOptions& o)
{
    if (o.Inputs.empty())
        throw UsageError("no input picture given");
    if (o.Mode == TCliMode::Info) {
        if (o.Inputs.size() != 1)
            throw UsageError("--info takes exactly one picture");
        if (!o.Output.empty() || !o.OutputDir.empty())
            throw UsageError("--info writes no file; leave out -o and --output-dir");
        return;
    }
    if (!o.Output.empty() && !o.OutputDir.empty())
        throw UsageError("give either -o OUTPUT or --output-dir DIR, not both");
    if (o.Output.empty() && o.OutputDir.empty())
        throw UsageError("no output given: use -o OUTPUT or --output-dir DIR");
    if (!o.Output.empty()) {
        if (o.Inputs.size() != 1)
            throw UsageError("-o takes one picture; for several use --output-dir DIR");
        KindForOutputPath(o.Output, o.Format);  // throws on an unknown extension
    }
    if (!o.OutputDir.empty() && !o.Format)
        throw UsageError("with --output-dir, choose the format with --format iges|stl-ascii|stl-binary");
}

}  // namespace

TOutputKind KindForOutputPath(const std::string& outputPath, const std::optional<TOutputKind>& format)
{
    if (format)
        return *format;
    const std::string ext = Lowercase(std::filesystem::path(outputPath).extension().string());
    if (ext == ".igs" || ext == ".iges")
        return TOutputKind::okIges;
    if (ext == ".stl")
        return TOutputKind::okStlBinary;
    throw UsageError("cannot tell the format of " + Quoted(outputPath) +
                     " from its extension (.igs, .iges or .stl); choose one with "
                     "--format iges|stl-ascii|stl-binary");
}

const char* ExtensionFor(TOutputKind kind)
{
    return kind == TOutputKind::okIges ? ".igs" : ".stl";
}

TCliOptions ParseCommandLine(const std::vector<std::string>& args)
{
    TCliOptions o;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty())
            throw UsageError("an empty file name was given");
        if (optionsEnded || arg == "-" || arg[0] != '-') {
            o.Inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            o.Mode = TCliMode::Help;
            return o;
        }
        if (arg == "--version") {
            o.Mode = TCliMode::Version;
            return o;
        }
        std::string name = arg;
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const TOptionSpec* entry = FindOption(name);
        if (!entry)
            throw UsageError("unknown option " + Quoted(name));
        if (entry->TakesValue && !value) {
            if (i + 1 >= args.size())
                throw UsageError(name + " needs a value");
            value = args[++i];
        }
        if (!entry->TakesValue && value)
            throw UsageError(name + " takes no value");
        entry->Apply(o, name, value.value_or(std::string()));
    }
    CheckInputsAndOutputs(o);
    KeepTotalDepthAtLeastDepth(o.Settings);
    return o;
}

}  // namespace korvante::cli
