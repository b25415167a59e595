// The fit of T1 and L to a wedge's step light: exact light gives both back
// whichever way round the steps are and whichever steps are missing; a
// photo's steps are read from their middles in linear light, clipped ones
// left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "relief/errors.h"
#include "relief/lithophane/calibration_fit.h"

using namespace korvante;

namespace {

const std::vector<double> kThickness = {0.5, 0.8, 1.1, 1.4, 1.7, 2.0, 2.3, 2.6};

std::vector<double> exactLight(double t1, double level)
{
    std::vector<double> light;
    for (const double d : kThickness)
        light.push_back(level * std::pow(t1, d));
    return light;
}

TEST(CalibrationFit, ExactLightGivesBackTransmittanceAndLevelWhateverTheOrderAndGaps)
{
    struct Case {
        double t1;
        double level;
        bool reversed;
        std::vector<int> missing;
    };
    const Case cases[] = {
        {0.3, 0.9, false, {}},  {0.5, 0.4, true, {}},     {0.7, 1.0, false, {0, 7}},
        {0.05, 3.0, true, {1}}, {0.95, 0.2, false, {2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t1);
        std::vector<double> light = exactLight(c.t1, c.level);
        for (const int i : c.missing)
            light[static_cast<std::size_t>(i)] = -1.0;
        if (c.reversed)
            std::reverse(light.begin(), light.end());
        const CalibrationFit fit = fitTransmittance(light, kThickness);
        EXPECT_NEAR(fit.transmittance, c.t1, 1e-9);
        EXPECT_NEAR(fit.lightLevel, c.level, 1e-9 * c.level);
        EXPECT_NEAR(fit.residual, 0.0, 1e-9);
        EXPECT_EQ(fit.stepsUsed, static_cast<int>(kThickness.size() - c.missing.size()));
    }
}

TEST(CalibrationFit, TheResidualIsTheRootMeanSquareMissInLog)
{
    std::vector<double> light = exactLight(0.5, 0.8);
    // Alternately up and down by the same factor: the line stays nearly put
    // and every step misses it by about log 1.1.
    for (std::size_t i = 0; i < light.size(); ++i)
        light[i] *= i % 2 == 0 ? 1.1 : 1.0 / 1.1;
    const CalibrationFit fit = fitTransmittance(light, kThickness);
    EXPECT_NEAR(fit.residual, std::log(1.1), 0.01);
    EXPECT_NEAR(fit.transmittance, 0.5, 0.05);
}

TEST(CalibrationFit, TooFewStepsOrNoFalloffIsRefused)
{
    struct Case {
        std::vector<double> light;
        ProblemId problem;
    };
    std::vector<double> two(kThickness.size(), -1.0);
    two[3] = 0.4;
    two[4] = 0.2;
    const Case cases[] = {
        {two, ProblemId::CalibrationTooFewSteps},
        {std::vector<double>(kThickness.size(), -1.0), ProblemId::CalibrationTooFewSteps},
        {std::vector<double>(kThickness.size(), 0.3), ProblemId::CalibrationNoFalloff},
    };
    for (const Case& c : cases) {
        try {
            fitTransmittance(c.light, kThickness);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.problemId(), c.problem);
        }
    }
}

TEST(CalibrationFit, StepsAreReadFromTheirMiddlesInLinearLightClippedOnesLeftOut)
{
    // Four steps of 8 pixels; each step's edges hold junk the margins skip.
    const Sample grays[4] = {255, 188, 100, 0};
    HeightRaster photo(32, 10, 0, 256);
    for (std::int32_t y = 0; y < 10; ++y)
        for (std::int32_t x = 0; x < 32; ++x) {
            const bool edge = x % 8 == 0 || x % 8 == 7 || y == 0 || y == 9;
            photo.set(x, y, edge ? Sample{40} : grays[x / 8]);
        }
    const std::vector<double> light = stepLight(photo, 4);
    ASSERT_EQ(light.size(), 4u);
    EXPECT_EQ(light[0], -1.0);
    EXPECT_NEAR(light[1], std::pow((188.0 / 255.0 + 0.055) / 1.055, 2.4), 1e-12);
    EXPECT_NEAR(light[2], std::pow((100.0 / 255.0 + 0.055) / 1.055, 2.4), 1e-12);
    EXPECT_EQ(light[3], -1.0);
}

}  // namespace
