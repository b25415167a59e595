#pragma once
// What the lithophane tests of the converter share: its shapes and light
// mappings as options, and the thickness a gray should come out at,
// worked out here from the physics rather than from the program's tables.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace korvante::clitest {

struct Shape {
    const char* name;
    std::vector<std::string> args;
    bool curved;
    bool wraps;
    bool inside;
    double degrees;
};

inline const std::vector<Shape>& lithophaneShapes()
{
    static const std::vector<Shape> list = {
        {"flat", {}, false, false, false, 0.0},
        {"arc outside", {"--shape", "arc", "--angle", "150"}, true, false, false, 150.0},
        {"arc inside", {"--shape", "arc", "--angle", "150", "--inside"}, true, false, true, 150.0},
        {"cylinder", {"--shape", "cylinder"}, true, true, false, 360.0},
    };
    return list;
}

struct Light {
    const char* name;
    std::vector<std::string> args;
    double transmittance;  // 0: linear
};

inline const std::vector<Light>& lithophaneLights()
{
    static const std::vector<Light> list = {
        {"linear", {}, 0.0},
        {"true", {"--light", "true", "--transmittance", "0.4"}, 0.4},
    };
    return list;
}

inline double srgbToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// The thickness whose transmitted light T1^d lies as far between that of the
// thickest and the thinnest part as the gray's linear light between black
// and white; or linear in the gray.
inline double expectedThickness(std::uint8_t gray, const Light& light, double thinnest, double thickest)
{
    const double g = gray / 255.0;
    if (light.transmittance == 0.0)
        return thickest - g * (thickest - thinnest);
    const double dark = std::pow(light.transmittance, thickest);
    const double bright = std::pow(light.transmittance, thinnest);
    return std::log(dark + srgbToLinear(g) * (bright - dark)) / std::log(light.transmittance);
}

}  // namespace korvante::clitest
