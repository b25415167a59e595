/*
 * Checks backlitByLevel, the brightness that a backlit print shows for each gray level, and
 * backlitContrast against values worked out independently here. Each case gives a light mapping,
 * the thinnest and thickest parts in mm and the transmittance T1 of one mm. The expected
 * brightness comes from three steps: the thickness the mapping gives a gray, the light T1^d placed
 * between the light through the thickest and the thinnest parts, and the sRGB encoding of that
 * share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "light_cases.h"
#include "relief/lithophane/backlit.h"

using namespace korvante;
using korvante::test::LightCase;
using korvante::test::settingsOf;

namespace {

const std::vector<LightCase> kCases = {
    {"linear", LightMapping::Linear, 0.8, 3.0, 0.5},
    {"linear, clear material", LightMapping::Linear, 0.4, 5.0, 0.9},
    {"true", LightMapping::True, 0.8, 3.0, 0.5},
    {"true, dense material", LightMapping::True, 1.0, 2.0, 0.05},
};

// sRGB encoding of a linear share in [0, 1]: a straight segment near black and a power curve above
// it.
double encode(double linear)
{
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

}  // namespace

// The light through d mm is T1^d; the eye takes the thickest part as black and
// the thinnest as white.
TEST(Backlit, ShowsTheLightTheThicknessLetsThrough)
{
    for (const LightCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> shown = backlitByLevel(settingsOf(c), 256);
        ASSERT_EQ(shown.size(), 256u);
        const double dark = std::pow(c.transmittance, c.thickest);
        const double bright = std::pow(c.transmittance, c.thinnest);
        for (int g = 0; g < 256; g += 15) {
            const double brightness = g / 255.0;
            // The thickness each mapping gives that brightness, worked out here.
            const double linearLight = brightness <= 0.04045 ? brightness / 12.92
                                                             : std::pow((brightness + 0.055) / 1.055, 2.4);
            // In the Linear mapping, thickness falls evenly from the thickest part at 0 to the
            // thinnest at 1. In the True mapping, d is chosen so that T1^d sits at the gray's
            // linear light between dark and bright, so brightness 1 gives log(bright)/log(T1),
            // which is the thinnest part.
            const double d = c.light == LightMapping::Linear
                                 ? c.thickest - brightness * (c.thickest - c.thinnest)
                                 : std::log(dark + linearLight * (bright - dark)) / std::log(c.transmittance);
            const double expected = encode((std::pow(c.transmittance, d) - dark) / (bright - dark));
            EXPECT_NEAR(shown[static_cast<std::size_t>(g)], expected, 1e-9) << "level " << g;
        }
    }
}

TEST(Backlit, ALightTrueLithophaneGivesThePictureBackAndALinearOneShiftsItsMiddle)
{
    for (const LightCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> shown = backlitByLevel(settingsOf(c), 65536);
        EXPECT_NEAR(shown.front(), 0.0, 1e-12);
        EXPECT_NEAR(shown.back(), 1.0, 1e-12);
        double largestShift = 0.0;
        // Steps of 257 reach 65535 exactly, so 256 levels are checked, both ends included.
        for (std::size_t g = 0; g < shown.size(); g += 257)
            largestShift = std::max(largestShift, std::abs(shown[g] - g / 65535.0));
        if (c.light == LightMapping::True)
            EXPECT_LT(largestShift, 1e-9);
        else
            EXPECT_GT(largestShift, 0.05);
    }
}

TEST(Backlit, ContrastIsTheThinnestsLightOverTheThickests)
{
    for (const LightCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // For 0.8 to 3.0 mm at T1 0.5 this is 0.5^-2.2, about 4.6.
        EXPECT_NEAR(backlitContrast(settingsOf(c)),
                    std::pow(c.transmittance, c.thinnest) / std::pow(c.transmittance, c.thickest), 1e-9);
    }
}
