/*
 * Checks LightMap, which turns a gray in [0, 1] into a print thickness; its brightness, which
 * turns a thickness back into a gray; and byLevel, a table of thicknesses indexed by sample level,
 * together with the sRGB conversions. One table of materials and ranges drives every test. The
 * Linear and True mappings must both keep the same end points and round trip, and only True must
 * also let through the gray's linear light.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "light_cases.h"
#include "relief/lithophane/light_mapping.h"

using namespace korvante;
using korvante::test::LightCase;
using korvante::test::settingsOf;

namespace {

const std::vector<LightCase> kMaps = {
    {"linear", LightMapping::Linear, 0.8, 3.0, 0.5},
    {"true", LightMapping::True, 0.8, 3.0, 0.5},
    {"true, clear material", LightMapping::True, 0.4, 5.0, 0.9},
    {"true, dense material", LightMapping::True, 1.0, 2.0, 0.05},
};

}  // namespace

TEST(LightMap, BlackIsTheThickestWhiteTheThinnestExactly)
{
    for (const LightCase& c : kMaps) {
        SCOPED_TRACE(c.name);
        const LightMap map(settingsOf(c));
        // The ends are compared for exact equality, so 0 and 1 must land on the settings' values
        // without rounding, both through thickness and as the last entry of a 65536-level table.
        EXPECT_EQ(map.thickness(0.0), c.thickest);
        EXPECT_EQ(map.thickness(1.0), c.thinnest);
        const std::vector<double> table = map.byLevel(65536);
        EXPECT_EQ(table.front(), c.thickest);
        EXPECT_EQ(table.back(), c.thinnest);
    }
}

TEST(LightMap, BrighterIsNeverThickerAndEveryStepOfEightBitsIsThinner)
{
    for (const LightCase& c : kMaps) {
        SCOPED_TRACE(c.name);
        const std::vector<double> table = LightMap(settingsOf(c)).byLevel(256);
        // Each of the 255 steps must be strictly thinner, not merely never thicker.
        for (std::size_t s = 1; s < table.size(); ++s)
            EXPECT_LT(table[s], table[s - 1]) << "level " << s;
    }
}

TEST(LightMap, BrightnessUndoesThickness)
{
    for (const LightCase& c : kMaps) {
        SCOPED_TRACE(c.name);
        const LightMap map(settingsOf(c));
        for (double g = 0.0; g <= 1.0; g += 1.0 / 64.0)
            EXPECT_NEAR(map.brightness(map.thickness(g)), g, 1e-9) << g;
        for (double d = c.thinnest; d <= c.thickest; d += (c.thickest - c.thinnest) / 50.0)
            EXPECT_NEAR(map.thickness(map.brightness(d)), d, 1e-9) << d;
    }
}

TEST(LightMap, TrueLightLetsThroughTheGraysLinearLight)
{
    // The light through d, T1^d, placed between that through the thickest
    // and the thinnest part, is the gray's light in linear terms.
    for (const LightCase& c : kMaps) {
        if (c.light != LightMapping::True)
            continue;
        SCOPED_TRACE(c.name);
        const LightMap map(settingsOf(c));
        const double dark = std::pow(c.transmittance, c.thickest);
        const double bright = std::pow(c.transmittance, c.thinnest);
        for (const double g : {0.1, 0.25, 0.5, 0.73, 0.9}) {
            // Every g here lies above the end of the sRGB straight segment, so the power branch
            // alone gives its linear light.
            const double shown = (std::pow(c.transmittance, map.thickness(g)) - dark) / (bright - dark);
            const double linear = std::pow((g + 0.055) / 1.055, 2.4);
            EXPECT_NEAR(shown, linear, 1e-12) << g;
        }
    }
}

TEST(LightMap, LinearThicknessFollowsTheGrayNotThePicturesRange)
{
    LithophaneSettings s;
    s.thinnest = 1.0;
    s.thickest = 3.0;
    // Only the range is set here, so the table falls by 2/255 mm a level: level 51 gives 2.6 and
    // level 204 gives 1.4.
    const std::vector<double> table = LightMap(s).byLevel(256);
    EXPECT_NEAR(table[51], 3.0 - 2.0 * 51.0 / 255.0, 1e-12);
    EXPECT_NEAR(table[204], 3.0 - 2.0 * 204.0 / 255.0, 1e-12);
}

TEST(LightMap, SrgbEncodingRoundTrips)
{
    for (double v = 0.0; v <= 1.0; v += 1.0 / 128.0) {
        EXPECT_NEAR(linearToSrgb(srgbToLinear(v)), v, 1e-12);
        EXPECT_NEAR(srgbToLinear(linearToSrgb(v)), v, 1e-12);
    }
}
