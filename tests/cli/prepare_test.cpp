// korvante-cli's preparation options on real pictures: the grid they give,
// the heights they write, and what they refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "model_files.h"

namespace korvante::clitest {
namespace {

std::string infoValue(const std::string& report, const std::string& name)
{
    return checkField(report, name);
}

TEST(CliPreparation, InfoTellsThePictureReadAndTheGridItGives)
{
    TempDir dir;
    writeGrayPicture(dir / "wide.png", 200, 100, [](int x, int y) { return (x * 3 + y * 7) % 200; });
    struct Case {
        std::vector<std::string> options;
        int gridWidth, gridHeight;
    };
    const Case cases[] = {
        {{"--max-side", "50"}, 50, 25},
        // 49 wide and 24.5 deep: pixel centres 0.5 apart.
        {{"--width", "49", "--pitch", "0.5"}, 99, 50},
        {{"--max-side", "400", "--smooth", "1.5"}, 400, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"--info", "wide.png"});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(infoValue(run.out, "width"), "200");
        EXPECT_EQ(infoValue(run.out, "height"), "100");
        EXPECT_EQ(infoValue(run.out, "grid_width"), std::to_string(c.gridWidth));
        EXPECT_EQ(infoValue(run.out, "grid_height"), std::to_string(c.gridHeight));
        // The figures are those of a picture of the grid's size.
        writeGrayPicture(dir / "grid.png", c.gridWidth, c.gridHeight,
                         [](int x, int y) { return (x * 3 + y * 7) % 200; });
        const CliRun plain = runCli({"--info", "grid.png"}, dir.path());
        EXPECT_EQ(infoValue(run.out, "surfaces"), infoValue(plain.out, "surfaces"));
    }
    const CliRun without = runCli({"--info", "wide.png"}, dir.path());
    EXPECT_EQ(infoValue(without.out, "grid_width"), "missing");
}

// (x, y) of every vertex of a written STL to its Z.
std::map<std::pair<double, double>, double> heightsOf(const std::string& stl)
{
    std::map<std::pair<double, double>, double> z;
    for (const StlTriangle& t : readStl(stl))
        for (const auto& v : t)
            z[{v[0], v[1]}] = v[2];
    return z;
}

// 64 gray levels, 4 pixels each, written with and without de-terracing: 64
// heights become a slope of far more, none moved by more than half a level.
TEST(CliPreparation, DeterracingWritesASlopeWithinHalfAStep)
{
    TempDir dir;
    writeGrayPicture(dir / "steps.png", 256, 3, [](int x, int) { return x / 4; });
    auto write = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"--no-cube", "--depth", "63", "steps.png", "-o", "out.stl"};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return heightsOf(readBytes(dir / "out.stl"));
    };
    const auto plain = write({});
    const auto slope = write({"--deterrace"});
    std::set<double> plainHeights, slopeHeights;
    for (const auto& [at, z] : plain)
        plainHeights.insert(z);
    for (const auto& [at, z] : slope)
        slopeHeights.insert(z);
    EXPECT_EQ(plainHeights.size(), 64u);
    EXPECT_GT(slopeHeights.size(), 200u);
    ASSERT_EQ(slope.size(), plain.size());
    // 63 deep over 63 levels: one unit a level, and the slope keeps the ends.
    for (const auto& [at, z] : slope)
        EXPECT_LE(std::abs(z - plain.at(at)), 0.5 + 1e-3) << at.first;
}

// White left out and blurred around: the holes stay holes, and the solid
// around them closes.
TEST(CliPreparation, APreparedPictureWithHolesMakesAClosedSolid)
{
    TempDir dir;
    writeGrayPicture(dir / "holes.png", 60, 40, [](int x, int y) {
        const bool hole = (x > 10 && x < 20 && y > 10 && y < 30) || (x > 35 && x < 50 && y > 5 && y < 15);
        return hole ? 255 : 30 + (x * 5 + y * 3) % 120;
    });
    const CliRun run = runCli({"--ignore-white", "--watertight", "--smooth", "2", "--max-side", "90",
                               "holes.png", "-o", "holes.stl"},
                              dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const CliRun check = runCli({"--check", "holes.stl"}, dir.path());
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_EQ(checkField(check.out, "watertight"), "yes");
    EXPECT_EQ(checkField(check.out, "shells"), "1");
}

TEST(CliPreparation, AGridPastTheLimitsIsRefusedNamingThePicture)
{
    TempDir dir;
    writeGrayPicture(dir / "small.png", 4, 3, [](int x, int y) { return x * 50 + y * 20; });
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--max-side", "65535"}, std::vector<std::string>{"--pitch", "0.001"}}) {
        SCOPED_TRACE(options.front());
        std::vector<std::string> args = options;
        args.insert(args.end(), {"small.png", "-o", "out.stl"});
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("small.png"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("resampling would make"), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "out.stl"));
    }
}

}  // namespace
}  // namespace korvante::clitest
