// Where the fit adds knots, and the knot vectors it refuses because some
// basis function would have no pixel centre of its own.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "relief/fit/bspline_basis.h"
#include "relief/fit/knot_refinement.h"

using namespace korvante::fit;

namespace {

struct RefinementCase {
    const char* name;
    double last;                      // knots over [0, last], sites 0 .. sites - 1
    std::int32_t sites;
    std::vector<double> interior;
    std::vector<std::int32_t> marked;  // spans k to split
    std::optional<std::vector<double>> expectedInterior;
};

TEST(FitKnotRefinement, HalvesMarkedSpansAndSharpensOnePixelSpans)
{
    const std::vector<RefinementCase> cases = {
        {"one span halved", 10.0, 11, {}, {3}, std::vector<double>{5.0}},
        {"odd span halved at a whole pixel", 9.0, 10, {}, {3}, std::vector<double>{4.0}},
        {"only the marked span", 12.0, 13, {4.0, 8.0}, {4}, std::vector<double>{4.0, 6.0, 8.0}},
        {"one-pixel span beside a step: both ends doubled", 10.0, 11, {4.0, 5.0}, {4},
         std::vector<double>{4.0, 4.0, 5.0, 5.0}},
        // Doubling 4, 5 and 6 would leave two functions over [4, 6] with
        // only the pixel centre 5 inside: plain halving has nothing to halve.
        {"sharpening that starves a function", 10.0, 11, {4.0, 5.0, 6.0}, {4, 5}, std::nullopt},
        {"sharpening refused, halving kept", 10.0, 11, {4.0, 5.0, 6.0}, {4, 5, 6},
         std::vector<double>{4.0, 5.0, 6.0, 8.0}},
        {"nothing marked", 10.0, 11, {5.0}, {}, std::nullopt},
        {"more poles than pixel centres", 4.0, 5, {2.0}, {3}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> knots = clampedKnots(3, 0.0, c.last, c.interior);
        std::vector<std::uint8_t> split(static_cast<std::size_t>(poleCount(knots, 3)), 0);
        for (const std::int32_t k : c.marked)
            split[static_cast<std::size_t>(k)] = 1;
        const auto refined = halvedSpans(knots, 3, split, c.sites);
        ASSERT_EQ(refined.has_value(), c.expectedInterior.has_value());
        if (refined) {
            EXPECT_EQ(*refined, clampedKnots(3, 0.0, c.last, *c.expectedInterior));
        }
    }
}

struct InterpolationCase {
    int degree;
    std::int32_t sites;
    std::vector<double> expectedInterior;
};

// Each interior knot the average of `degree` neighbouring sites, as many
// poles as sites.
TEST(FitKnotRefinement, InterpolationKnotsAverageTheSites)
{
    const std::vector<InterpolationCase> cases = {
        {3, 7, {2.0, 3.0, 4.0}},
        {3, 4, {}},
        {2, 6, {1.5, 2.5, 3.5}},
        {1, 4, {1.0, 2.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degree);
        const std::vector<double> knots = interpolationKnots(c.degree, c.sites);
        EXPECT_EQ(knots, clampedKnots(c.degree, 0.0, c.sites - 1.0, c.expectedInterior));
        EXPECT_EQ(poleCount(knots, c.degree), c.sites);
    }
}

}  // namespace
