// korvante-cli --fit writing IGES: the fitted top and the box in one file,
// what the status line tells, and the combinations it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "cli_process.h"
#include "fixtures.h"
#include "support/temp_dir.h"

namespace korvante::clitest {
namespace {

TEST(CliFittedIges, WritesTheFittedTopAndTheBoxAndTellsThePolesAndTheError)
{
    const test::TempDir dir;
    const std::string picture = KORVANTE_SOURCE_DIR "/examples/gradient.bmp";
    const CliRun run = runCli({"--fit", "--tolerance", "0.05", picture, "-o", "fitted.igs"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::smatch told = [&] {
        std::smatch m;
        std::regex_search(run.out, m,
                          std::regex("^IGES File (.*) saved with (\\d+) surfaces: the top fitted with (\\d+)x(\\d+) "
                                     "poles, largest error ([0-9.]+) mm\\n$"));
        return m;
    }();
    ASSERT_FALSE(told.empty()) << run.out;
    EXPECT_EQ(told[1].str(), dir / "fitted.igs");
    // The top and the box's base, four outer walls and four border strips.
    EXPECT_EQ(told[2].str(), "10");
    EXPECT_LE(std::stod(told[5].str()), 0.05);
    // The fit's own figures, as --info tells them.
    const CliRun info = runCli({"--info", "--fit", "--tolerance", "0.05", picture}, dir.path());
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("fit_poles: " + told[3].str() + "x" + told[4].str()), std::string::npos) << info.out;
    const std::string bytes = readBytes(dir / "fitted.igs");
    // Directory lines: two a surface, each ending in its D sequence number.
    EXPECT_NE(bytes.find("D     20\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("D     21\r\n"), std::string::npos);
}

TEST(CliFittedIges, AnotherFormatOrAMeshOfTheReliefIsRefusedAndNothingIsWritten)
{
    const test::TempDir dir;
    const std::string picture = KORVANTE_SOURCE_DIR "/examples/gradient.bmp";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--fit", picture, "-o", "fitted.stl"},
          std::vector<std::string>{"--fit", "--watertight", picture, "-o", "fitted.igs"},
          std::vector<std::string>{"--fit", "--max-error", "0.1", picture, "-o", "fitted.igs"}}) {
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_NE(run.err.find("--fit writes"), std::string::npos) << run.err;
    }
    EXPECT_EQ(listFolder(dir.path()), "");
}

}  // namespace
}  // namespace korvante::clitest
