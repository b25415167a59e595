// `korvante-cli --info`: the figures of the desktop window as name: value lines.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"

namespace korvante::clitest {
namespace {

std::map<std::string, std::string> parseInfo(const std::string& text)
{
    std::map<std::string, std::string> values;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(": ");
        if (colon != std::string::npos)
            values[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return values;
}

struct InfoCase {
    std::vector<std::string> options;
    std::map<std::string, std::string> expected;
};

void expectInfo(const std::string& picture, const TempDir& dir, const std::vector<InfoCase>& cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--info", picture});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto values = parseInfo(run.out);
        for (const auto& [name, value] : c.expected) {
            ASSERT_TRUE(values.count(name)) << name << " missing in\n" << run.out;
            EXPECT_EQ(values.at(name), value) << name;
        }
    }
}

// 101 x 101, black frame, inside gray 128 and white: three gray levels, the
// edge uniform in the darkest gray. The estimates follow from the counts:
// IGES n*492/1024, STL ASCII (2n*((d-1)*12+166)+35)/1024, binary (100n+84)/1024.
TEST(CliInfo, FiguresOfAHundredAndOnePixelSquare)
{
    TempDir dir;
    writeGrayPicture(dir / "square.png", 101, 101, [](int x, int y) {
        if (x == 0 || y == 0 || x == 100 || y == 100)
            return 0;
        return (x + y) % 2 ? 128 : 255;
    });
    expectInfo("square.png", dir,
               {
                   {{},
                    {{"width", "101"}, {"height", "101"}, {"pixels", "10201"}, {"min_gray", "0"},
                     {"max_gray", "255"}, {"gray_levels", "3"}, {"type", "Grayscale"},
                     {"edge_dark", "true"}, {"edge_bright", "false"}, {"surfaces", "10009"},
                     {"height_3d", "50.0000"}, {"resolution_xy", "0.5000"}, {"resolution_z", "1.5000"},
                     {"iges_kb", "4809.0"}, {"stl_ascii_kb", "3948.9"}, {"stl_binary_kb", "977.5"}}},
                   {{"--no-cube"},
                    {{"surfaces", "10000"}, {"iges_kb", "4804.7"}, {"stl_ascii_kb", "3945.3"},
                     {"stl_binary_kb", "976.6"}}},
                   // The dark edge lies at the bottom of a dark-low relief: inner walls.
                   {{"--dark-low"}, {{"surfaces", "10013"}}},
                   {{"--embossed"}, {{"surfaces", "10013"}}},
                   {{"--border", "0"}, {{"surfaces", "10005"}}},
                   {{"--width", "100", "--depth", "6"},
                    {{"height_3d", "100.0000"}, {"resolution_xy", "1.0000"}, {"resolution_z", "3.0000"}}},
                   {{"--decimals", "9"}, {{"stl_ascii_kb", "5121.8"}, {"iges_kb", "4809.0"}}},
               });
}

TEST(CliInfo, OnePixelWidePictureHasNoResolutionXY)
{
    TempDir dir;
    writeGrayPicture(dir / "line.png", 1, 5, [](int, int y) { return y * 60; });
    expectInfo("line.png", dir,
               {
                   {{"--no-cube"},
                    {{"width", "1"}, {"height", "5"}, {"pixels", "5"}, {"gray_levels", "5"},
                     {"surfaces", "0"}, {"height_3d", "250.0000"}, {"resolution_xy", "-"},
                     {"resolution_z", "0.7500"}, {"iges_kb", "0.0"}, {"stl_binary_kb", "0.1"}}},
                   // Base, four walls, four border strips; the edge is not uniform.
                   {{}, {{"surfaces", "9"}, {"resolution_xy", "-"}, {"iges_kb", "4.3"}}},
               });
}

// A frame of gray 0 with one white pixel in the bottom-right corner is uniform
// in neither gray until the edge colour paints it.
TEST(CliInfo, EdgeColourPaintsTheFrameBeforeTheFigures)
{
    TempDir dir;
    writeGrayPicture(dir / "frame.png", 5, 5, [](int x, int y) {
        if (x == 4 && y == 4)
            return 255;
        return (x == 0 || y == 0 || x == 4 || y == 4) ? 0 : 128;
    });
    expectInfo("frame.png", dir,
               {
                   {{}, {{"edge_dark", "false"}, {"edge_bright", "false"}, {"surfaces", "25"}}},
                   {{"--edge-colour", "dark"},
                    {{"edge_dark", "true"}, {"edge_bright", "false"}, {"surfaces", "25"},
                     {"min_gray", "0"}, {"max_gray", "255"}}},
                   // A bright edge at the top of a recessed dark-high relief needs inner walls.
                   {{"--edge-colour", "bright"},
                    {{"edge_dark", "false"}, {"edge_bright", "true"}, {"surfaces", "29"}}},
               });
}

// A ramp of even steps is a plane: the fewest poles, no error; grain one
// level high needs every pixel as a pole to come within a tolerance below
// the level's step. The tolerance defaults to 1 % of the relief depth.
TEST(CliInfo, FitPrintsThePolesAndTheLargestErrorOfTheFittedSurface)
{
    TempDir dir;
    writeGrayPicture(dir / "ramp.png", 60, 20, [](int x, int y) { return 3 * x + y; });
    writeGrayPicture(dir / "grain.png", 12, 9, [](int x, int y) { return 100 + (x * 7 + y * 3) % 2; });
    struct Case {
        std::string picture;
        std::vector<std::string> options;
        std::string poles;
        double largestError;  // at most
        std::string tolerance;
    };
    const std::vector<Case> cases = {
        {"ramp.png", {"--fit"}, "4x4", 1e-9, "0.03"},
        {"ramp.png", {"--fit", "--depth", "2", "--tolerance", "0"}, "4x4", 1e-9, "0"},
        {"ramp.png", {"--fit", "--depth", "7.5"}, "4x4", 1e-9, "0.075"},
        {"grain.png", {"--fit", "--tolerance", "0.25"}, "12x9", 1e-9, "0.25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture + " " + ::testing::PrintToString(c.options));
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--info", c.picture});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto values = parseInfo(run.out);
        ASSERT_TRUE(values.count("fit_error")) << run.out;
        EXPECT_EQ(values.at("fit_poles"), c.poles);
        EXPECT_LE(std::stod(values.at("fit_error")), c.largestError);
        EXPECT_EQ(values.at("fit_tolerance"), c.tolerance);
        // The fit's lines come last, after every line --info has always printed.
        EXPECT_EQ(run.out.substr(run.out.size() - ("fit_tolerance: " + c.tolerance + "\n").size()),
                  "fit_tolerance: " + c.tolerance + "\n");
    }
}

// Without --fit the report is the one it has always been.
TEST(CliInfo, WithoutFitTheReportIsUnchanged)
{
    TempDir dir;
    writeGrayPicture(dir / "ramp.png", 60, 20, [](int x, int y) { return 3 * x + y; });
    const CliRun plain = runCli({"--info", "ramp.png"}, dir.path());
    const CliRun fitted = runCli({"--fit", "--info", "ramp.png"}, dir.path());
    ASSERT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.out.find("fit_"), std::string::npos);
    EXPECT_EQ(fitted.out.substr(0, plain.out.size()), plain.out);
}

TEST(CliInfo, FitRefusesAPictureWithLeftOutWhite)
{
    TempDir dir;
    writeGrayPicture(dir / "white.png", 10, 10, [](int x, int) { return x == 5 ? 255 : 20 * x; });
    const CliRun run = runCli({"--fit", "--ignore-white", "--info", "white.png"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("white.png: fitting a surface to a picture with left-out white or "
                           "no-data cells is not possible yet"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace korvante::clitest
