#pragma once
// Named results of calibrations, so that a lithophane can be printed with
// the transmittance measured for a material: one profile a line,
// "NAME TRANSMITTANCE LIGHT_LEVEL", in light-profiles.txt of the user's
// configuration folder.
#include <cstddef>
#include <optional>
#include <string>

namespace korvante {

struct LightProfile {
    double transmittance = 0.5;
    double lightLevel = 1.0;
};

// $XDG_CONFIG_HOME/KORVANTE/light-profiles.txt, or ~/.config/KORVANTE/...
std::string lightProfilesPath();

// Whether name can stand as one word of the file and never as a path:
// letters, digits, '-', '_' and '.', not starting with '.', at most
// kLongestProfileName long.
inline constexpr std::size_t kLongestProfileName = 64;
bool isProfileName(const std::string& name);

// None when the file or the profile is missing; throws std::runtime_error
// naming the file when a line of it cannot be read.
std::optional<LightProfile> loadLightProfile(const std::string& path, const std::string& name);

// Adds or replaces the profile, the other lines kept; the file is replaced
// at once or not at all (writeFileAtomically). Throws on failure.
void saveLightProfile(const std::string& path, const std::string& name, const LightProfile& profile);

}  // namespace korvante
