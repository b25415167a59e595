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

void writeSmall(const std::string& path)
{
    writeGrayPicture(path, 4, 3, [](int x, int y) { return x * 50 + y * 20; });
}

TEST(cliOptions, BadCommandLinesExitWithUsageError)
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
        {{"--format", "step", "in.png", "-o", "o.stl"}, "step"},
        {{"--edge-colour", "red", "in.png", "-o", "o.stl"}, "red"},
        {{"--jobs", "0", "in.png", "-o", "o.stl"}, "--jobs"},
        {{"--frobnicate", "in.png", "-o", "o.stl"}, "--frobnicate"},
        {{"--no-cube=yes", "in.png", "-o", "o.stl"}, "--no-cube"},
        {{"in.png", "-o"}, "-o"},
        {{"in.png"}, "-o OUTPUT"},
        {{"-o", "o.stl"}, "input"},
        {{"in.png", "-o", "o.step"}, "o.step"},
        {{"in.png", "-o", "o"}, "--format"},
        {{"in.png", "in.png", "-o", "o.stl"}, "--output-dir"},
        {{"in.png", "-o", "o.stl", "--output-dir", "."}, "--output-dir"},
        {{"in.png", "--output-dir", "."}, "--format"},
        {{"-f", "stl-binary", "in.png", "sub/in.png", "--output-dir", "."}, "in.stl"},
    };
    TempDir dir;
    writeSmall(dir / "in.png");
    std::filesystem::create_directory(dir / "sub");
    writeSmall(dir / "sub/in.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CliRun run = runCli(c.args, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.mentioned), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(listFolder(dir.path()), "in.png sub");
}

TEST(cliOptions, HelpAndVersionSucceed)
{
    TempDir dir;
    for (const std::string option : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(option);
        const CliRun run = runCli({option}, dir.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.out.find("korvante-cli"), std::string::npos) << run.out;
    }
}

TEST(cliOptions, UnreadablePictureFailsNamingTheFile)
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
            writeBytes(dir / c.name, c.bytes);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{c.name, "-o", "out.stl"}, std::vector<std::string>{"--info", c.name}}) {
            const CliRun run = runCli(args, dir.path());
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_NE(run.err.find(c.name), std::string::npos) << run.err;
            EXPECT_EQ(run.out, "");
        }
        EXPECT_FALSE(std::filesystem::exists(dir / "out.stl"));
    }
}

// The finished file is renamed over the target, which must therefore be a
// plain file: renamed over a pipe, a folder or a device it would replace it.
TEST(cliOptions, TargetThatIsNoFileIsLeftAlone)
{
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        TempDir dir;
        writeSmall(dir / "in.png");
        if (fifo)
            ASSERT_EQ(mkfifo((dir / "out.stl").c_str(), 0644), 0);
        else
            std::filesystem::create_directory(dir / "out.stl");
        const CliRun run = runCli({"in.png", "-o", "out.stl"}, dir.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(dir / "out.stl"), std::string::npos) << run.err;
        EXPECT_EQ(fifo, std::filesystem::is_fifo(dir / "out.stl"));
        EXPECT_EQ(!fifo, std::filesystem::is_directory(dir / "out.stl"));
        EXPECT_EQ(listFolder(dir.path()), "in.png out.stl");
    }
}

// Recessed, the box base lies at depth - total depth; a total depth below the
// depth is raised to it, so the base comes to Z = 0. embossed keeps it.
TEST(cliOptions, TotalDepthIsRaisedToTheDepthInARecessedBox)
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
        writeSmall(dir / "in.png");
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"-f", "stl-ascii", "in.png", "-o", "out.stl"});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto zs = stlAsciiVertexZ(readBytes(dir / "out.stl"));
        ASSERT_FALSE(zs.empty());
        EXPECT_DOUBLE_EQ(*std::min_element(zs.begin(), zs.end()), c.lowestZ);
        EXPECT_DOUBLE_EQ(*std::max_element(zs.begin(), zs.end()), c.highestZ);
    }
}

}  // namespace
}  // namespace korvante::clitest
