/*
 * Reads and rewrites a text file of named light profiles, one per line as a name word followed by
 * two numbers. readLines tags each line with its first word. Loading takes the first line with
 * that name, and saving replaces every such line while writing all other lines, comments included,
 * back unchanged.
 */
#include "writers/light_profiles.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "writers/safe_file.h"

namespace korvante {

namespace {

// A whole word as a finite number, as the file holds it.
std::optional<double> numberOf(const std::string& word)
{
    // from_chars takes no leading space or '+'; "0.5x" fails the end check and "inf" fails
    // isfinite.
    double v = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

struct Line {
    std::string name;  // empty: a comment or an empty line, kept as it is
    std::string text;
};

std::vector<Line> readLines(const std::string& path)
{
    std::vector<Line> lines;
    // A missing or unreadable file gives no lines, so loading finds nothing and saving starts a
    // new file.
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        std::string name;
        words >> name;
        // Blank lines and lines whose first word starts with '#' get an empty name, which
        // isProfileName never accepts, and are kept only to be written back.
        lines.push_back({name.empty() || name[0] == '#' ? std::string() : name, text});
    }
    return lines;
}

std::string profileLine(const std::string& name, const LightProfile& profile)
{
    char buf[96];
    // E.g. name "pla" with 0.42 and 1 gives "pla 0.420000 1.000000".
    std::snprintf(buf, sizeof buf, " %.6f %.6f", profile.transmittance, profile.lightLevel);
    return name + buf;
}

}  // namespace

std::string lightProfilesPath()
{
    std::filesystem::path folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".config";
    else
        throw std::runtime_error("neither XDG_CONFIG_HOME nor HOME is set; there is no folder for "
                                 "the light profiles");
    return (folder / "KORVANTE" / "light-profiles.txt").string();
}

bool isProfileName(const std::string& name)
{
    // The loop checks every character: "pla.white" fits, but ".pla" and "a/b" do not.
    bool fits = !name.empty() && name.size() <= kLongestProfileName && name[0] != '.';
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.'))
            fits = false;
    return fits;
}

std::optional<LightProfile> loadLightProfile(const std::string& path, const std::string& name)
{
    for (const Line& line : readLines(path)) {
        if (line.name != name)
            continue;
        std::istringstream words(line.text);
        std::string skip, t, l;
        // A missing word leaves an empty string, which numberOf rejects; words after the light
        // level are ignored.
        words >> skip >> t >> l;
        const auto transmittance = numberOf(t);
        const auto level = numberOf(l);
        // Transmittance must lie strictly between 0 and 1; the light level only has to be finite.
        if (!transmittance || !level || *transmittance <= 0.0 || *transmittance >= 1.0)
            throw std::runtime_error(path + ": the light profile '" + name + "' cannot be read");
        return LightProfile{*transmittance, *level};
    }
    return std::nullopt;
}

void saveLightProfile(const std::string& path, const std::string& name, const LightProfile& profile)
{
    std::vector<Line> lines = readLines(path);
    bool replaced = false;
    for (Line& line : lines)
        if (line.name == name) {
            line.text = profileLine(name, profile);
            replaced = true;
        }
    if (!replaced)
        lines.push_back({name, profileLine(name, profile)});
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFileAtomically(path, [&](std::ostream& out) {
        for (const Line& line : lines)
            out << line.text << '\n';
        // The stream's state is the result, so a failed write leaves the old file in place.
        return static_cast<bool>(out);
    });
}

}  // namespace korvante
