/*
 * Exports a synthetic dome as ASCII and binary STL, plain and embossed with flat runs merged, then
 * runs the external admesh tool on each file. Its report must count exactly two facets per
 * exported surface, list no degenerate facets and contain no warning.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "stl_test_files.h"
#include "writers/export.h"

namespace korvante {
namespace {

// A smooth dome on a uniform edge: a normal relief, closed by its box.
Picture dome()
{
    // Gray is 200 − 600 r², with offsets from the centre taken as fractions of width and height.
    // That gives 200 at the centre (24, 16) and, at a corner, 200 − 600 × 0.5 = −100, clamped to
    // 0.
    Picture p;
    const int w = 48, h = 32;
    p.raster = HeightRaster(w, h);
    // Starting min at 255 and max at 0 lets the first sample set both; grayLevelCount ends as 200
    // − 0 + 1 = 201.
    p.minGray = 255;
    p.maxGray = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / w, dy = (y - h / 2.0) / h;
            const auto g = static_cast<std::uint8_t>(std::lround(
                std::max(0.0, 200.0 - 600.0 * (dx * dx + dy * dy))));
            p.raster.set(x, y, g);
            p.minGray = std::min<Sample>(p.minGray, g);
            p.maxGray = std::max<Sample>(p.maxGray, g);
        }
    p.aspectRatio = static_cast<double>(w) / h;
    p.grayLevelCount = p.maxGray - p.minGray + 1;
    return p;
}

// Takes the first number after "name :" in the report; "missing" makes an absent line fail the
// comparison with a readable value.
std::string field(const std::string& report, const std::string& name)
{
    std::smatch m;
    if (std::regex_search(report, m, std::regex(name + R"(\s*:\s*(\d+))")))
        return m[1];
    return "missing";
}

struct AdmeshCase {
    const char* name;
    FormatId kind;
    bool embossed;
    bool optimise;
};

class StlAdmesh : public testing::TestWithParam<AdmeshCase> {};

// An independent reader takes our file, finds every facet we wrote and none
// that is degenerate, and has nothing to warn about.
TEST_P(StlAdmesh, ReadsEveryFacetWithoutComplaint)
{
    const AdmeshCase& c = GetParam();
    ReliefSettings settings;
    settings.embossed = c.embossed;
    settings.mergeFlatRuns = c.optimise;
    test::TempDir dir;
    const std::string file = dir.file("dome.stl");
    const Picture picture = dome();
    const ExportResult result = exportRelief(picture, settings, {c.kind, file, ""});

    const std::string report = test::runCommand("admesh -e '" + file + "'");
    // Each surface is written as two triangles, so the facet count is twice the result's
    // surfaceCount.
    EXPECT_EQ(field(report, "Number of facets"), std::to_string(2 * result.surfaceCount))
        << report;
    EXPECT_EQ(field(report, "Degenerate facets"), "0") << report;
    // Searching for "arning" catches both "Warning" and "warning".
    EXPECT_EQ(report.find("arning"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StlAdmesh,
    testing::Values(AdmeshCase{"Ascii", FormatId::StlAscii, false, false},
                    AdmeshCase{"Binary", FormatId::StlBinary, false, false},
                    AdmeshCase{"AsciiEmbossedOptimised", FormatId::StlAscii, true, true},
                    AdmeshCase{"BinaryEmbossedOptimised", FormatId::StlBinary, true, true}),
    [](const testing::TestParamInfo<AdmeshCase>& info) { return info.param.name; });

}  // namespace
}  // namespace korvante
