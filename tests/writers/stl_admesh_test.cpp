#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "stl_test_files.h"
#include "writers/export.h"

namespace korvante {
namespace {

// A smooth dome on a uniform edge: a normal relief, closed by its box.
TPicture Dome()
{
    TPicture p;
    const int w = 48, h = 32;
    p.Raster = GrayRaster(w, h);
    p.MinGray = 255;
    p.MaxGray = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / w, dy = (y - h / 2.0) / h;
            const auto g = static_cast<std::uint8_t>(std::lround(
                std::max(0.0, 200.0 - 600.0 * (dx * dx + dy * dy))));
            p.Raster.Set(x, y, g);
            p.MinGray = std::min(p.MinGray, g);
            p.MaxGray = std::max(p.MaxGray, g);
        }
    p.AspectRatio = static_cast<double>(w) / h;
    p.GrayLevelCount = p.MaxGray - p.MinGray + 1;
    return p;
}

std::string Field(const std::string& report, const std::string& name)
{
    std::smatch m;
    if (std::regex_search(report, m, std::regex(name + R"(\s*:\s*(\d+))")))
        return m[1];
    return "missing";
}

struct AdmeshCase {
    const char* Name;
    TOutputKind Kind;
    bool Embossed;
    bool Optimise;
};

class StlAdmesh : public testing::TestWithParam<AdmeshCase> {};

// An independent reader takes our file, finds every facet we wrote and none
// that is degenerate, and has nothing to warn about.
TEST_P(StlAdmesh, ReadsEveryFacetWithoutComplaint)
{
    const AdmeshCase& c = GetParam();
    TReliefSettings settings;
    settings.Erhaben = c.Embossed;
    settings.Optimieren = c.Optimise;
    test::ScratchDir dir;
    const std::string file = dir.File("dome.stl");
    const TPicture picture = Dome();
    const TExportResult result = ExportRelief(picture, settings, {c.Kind, file, ""});

    const std::string report = test::RunCommand("admesh -e '" + file + "'");
    EXPECT_EQ(Field(report, "Number of facets"), std::to_string(2 * result.SurfaceCount))
        << report;
    EXPECT_EQ(Field(report, "Degenerate facets"), "0") << report;
    EXPECT_EQ(report.find("arning"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StlAdmesh,
    testing::Values(AdmeshCase{"Ascii", TOutputKind::okStlAscii, false, false},
                    AdmeshCase{"Binary", TOutputKind::okStlBinary, false, false},
                    AdmeshCase{"AsciiEmbossedOptimised", TOutputKind::okStlAscii, true, true},
                    AdmeshCase{"BinaryEmbossedOptimised", TOutputKind::okStlBinary, true, true}),
    [](const testing::TestParamInfo<AdmeshCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace korvante
