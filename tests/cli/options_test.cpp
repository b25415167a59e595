// What korvante-cli does with a command line it cannot run, with pictures it
// cannot read, and with the settings that change the model.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "model_files.h"

namespace korvante::clitest {
namespace {

void WriteSmall(const std::string& path)
{
    WriteGrayPicture(path, 4, 3, [](int x, int y) { return x * 50 + y * 20; });
}

TEST(CliOptions, BadCommandLinesExitWithUsageError)
{
    struct Case {
        std::vector<std::string> args;
        std::string mentioned;  // what the message must name
    };
    const std::vector<Case> cases = {
        {{"--width", "0", "in.png", "-o", "o.stl"}, "--width"},
        {{"--width", "10000.5", "in.png", "-o", "o.stl"}, "--width"},
        {{"--width", "abc", "in.png", "-o", "o.stl"}, "abc"},
        {{"--width", "2,5", "in.png", "-o", "o.stl"}, "2,5"},
        {{"--width", "nan", "in.png", "-o", "o.stl"}, "nan"},
        {{"--width", "inf", "in.png", "-o", "o.stl"}, "inf"},
        {{"--width", "50mm", "in.png", "-o", "o.stl"}, "50mm"},
        {{"--depth", "1001", "in.png", "-o", "o.stl"}, "--depth"},
        {{"--depth=0.001", "in.png", "-o", "o.stl"}, "--depth"},
        {{"--border", "-1", "in.png", "-o", "o.stl"}, "--border"},
        {{"--border", "99.5", "in.png", "-o", "o.stl"}, "--border"},
        {{"--total-depth", "1000", "in.png", "-o", "o.stl"}, "--total-depth"},
        {{"--decimals", "10", "in.png", "-o", "o.stl"}, "--decimals"},
        {{"--decimals", "2.5", "in.png", "-o", "o.stl"}, "2.5"},
        {{"--unit", "cm", "in.png", "-o", "o.stl"}, "cm"},
        {{"--format", "obj", "in.png", "-o", "o.stl"}, "obj"},
        {{"--edge-colour", "red", "in.png", "-o", "o.stl"}, "red"},
        {{"--jobs", "0", "in.png", "-o", "o.stl"}, "--jobs"},
        {{"--frobnicate", "in.png", "-o", "o.stl"}, "--frobnicate"},
        {{"--no-cube=yes", "in.png", "-o", "o.stl"}, "--no-cube"},
        {{"in.png", "-o"}, "-o"},
        {{"in.png"}, "-o OUTPUT"},
        {{"-o", "o.stl"}, "input"},
        {{"in.png", "-o", "o.obj"}, "o.obj"},
        {{"in.png", "-o", "o"}, "--format"},
        {{"in.png", "in.png", "-o", "o.stl"}, "--output-dir"},
        {{"in.png", "-o", "o.stl", "--output-dir", "."}, "--output-dir"},
        {{"in.png", "--output-dir", "."}, "--format"},
        {{"-f", "stl-binary", "in.png", "sub/in.png", "--output-dir", "."}, "in.stl"},
    };
    TempDir dir;
    WriteSmall(dir / "in.png");
    std::filesystem::create_directory(dir / "sub");
    WriteSmall(dir / "sub/in.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const TCliRun run = RunCli(c.args, dir.Path());
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find(c.mentioned), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("--help"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
    EXPECT_EQ(ListFolder(dir.Path()), "in.png sub");
}

TEST(CliOptions, HelpAndVersionSucceed)
{
    TempDir dir;
    for (const std::string option : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(option);
        const TCliRun run = RunCli({option}, dir.Path());
        EXPECT_EQ(run.ExitCode, 0);
        EXPECT_NE(run.Out.find("korvante-cli"), std::string::npos) << run.Out;
    }
}

TEST(CliOptions, UnreadablePictureFailsNamingTheFile)
{
    struct Case {
        std::string name;
        std::string bytes;
        bool create;
    };
    const std::vector<Case> cases = {
        {"missing.png", "", false},
        {"empty.bmp", "", true},
        {"garbage.png", "not a picture, only text", true},
        {"truncated.bmp", std::string("BM\x36\0\0\0", 6), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.create)
            WriteBytes(dir / c.name, c.bytes);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{c.name, "-o", "out.stl"}, std::vector<std::string>{"--info", c.name}}) {
            const TCliRun run = RunCli(args, dir.Path());
            EXPECT_EQ(run.ExitCode, 1);
            EXPECT_NE(run.Err.find(c.name), std::string::npos) << run.Err;
            EXPECT_EQ(run.Out, "");
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "out.stl"));
    }
}

// The finished file is renamed over the target, which must therefore be a
// plain file: renamed over a pipe, a folder or a device it would replace it.
TEST(CliOptions, TargetThatIsNoFileIsLeftAlone)
{
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        TempDir dir;
        WriteSmall(dir / "in.png");
        if (fifo)
            ASSERT_EQ(mkfifo((dir / "out.stl").c_str(), 0644), 0);
        else
            std::filesystem::create_directory(dir / "out.stl");
        const TCliRun run = RunCli({"in.png", "-o", "out.stl"}, dir.Path());
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(dir / "out.stl"), std::string::npos) << run.Err;
        EXPECT_EQ(fifo, std::filesystem::is_fifo(dir / "out.stl"));
        EXPECT_EQ(!fifo, std::filesystem::is_directory(dir / "out.stl"));
        EXPECT_EQ(ListFolder(dir.Path()), "in.png out.stl");
    }
}

// Recessed, the box base lies at depth - total depth; a total depth below the
// depth is raised to it, so the base comes to Z = 0. Embossed keeps it.
TEST(CliOptions, TotalDepthIsRaisedToTheDepthInARecessedBox)
{
    struct Case {
        std::vector<std::string> options;
        double lowestZ;
        double highestZ;
    };
    const std::vector<Case> cases = {
        {{"--depth", "10", "--total-depth", "5"}, 0.0, 10.0},
        {{"--depth", "3", "--total-depth", "5"}, -2.0, 3.0},
        {{"--embossed", "--depth", "10", "--total-depth", "5"}, -5.0, 10.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        TempDir dir;
        WriteSmall(dir / "in.png");
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-f", "stl-ascii", "in.png", "-o", "out.stl"});
        const TCliRun run = RunCli(args, dir.Path());
        ASSERT_EQ(run.ExitCode, 0) << run.Err;
        const auto zs = StlAsciiVertexZ(ReadBytes(dir / "out.stl"));
        ASSERT_FALSE(zs.empty());
        EXPECT_DOUBLE_EQ(*std::min_element(zs.begin(), zs.end()), c.lowestZ);
        EXPECT_DOUBLE_EQ(*std::max_element(zs.begin(), zs.end()), c.highestZ);
    }
}

}  // namespace
}  // namespace korvante::clitest
