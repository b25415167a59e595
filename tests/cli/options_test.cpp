// What korvante-cli does with a command line it cannot run, with pictures it
// cannot read, and with the settings that change the model.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "model_files.h"

namespace korvante::clitest {
namespace {

// The lambda shades each pixel by x * 50 + y * 20, from 0 at (0, 0) to 190 at (3, 2), so
// neighbouring pixels always differ by 20 or 50 and settings such as depth or gamma have relief to
// act on.
void writeSmall(const std::string& path)
{
    writeGrayPicture(path, 4, 3, [](int x, int y) { return x * 50 + y * 20; });
}

// Every command line here must be refused before any work: exit code 2, stderr naming the option
// or quoting the value at fault and pointing to --help, stdout empty, and the folder left holding
// only the inputs.
TEST(cliOptions, BadCommandLinesExitWithUsageError)
{
    struct Case {
        std::vector<std::string> args;
        std::string mentioned;  // what the message must name
    };
    // A value that does not parse (abc, 2,5, nan, inf, 50mm) must be quoted back as written, while
    // one that parses but is out of range must name its option instead.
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
        {{"--pitch", "0.5", "--max-side", "10", "in.png", "-o", "o.stl"}, "--max-side"},
        {{"--pitch", "0", "in.png", "-o", "o.stl"}, "--pitch"},
        {{"--max-side", "1", "in.png", "-o", "o.stl"}, "--max-side"},
        {{"--levels", "0.5", "in.png", "-o", "o.stl"}, "BLACK,WHITE"},
        {{"--levels", "0.6,0.2", "in.png", "-o", "o.stl"}, "below the white point"},
        {{"--levels", "0.2,1.5", "in.png", "-o", "o.stl"}, "--levels"},
        {{"--tolerance", "0.1", "--info", "in.png"}, "add --fit"},
        {{"--fit", "in.png", "-o", "o.stl"}, "as IGES only"},
        {{"--fit", "-f", "3mf", "in.png", "--output-dir", "."}, "as IGES only"},
        {{"--fit", "--watertight", "in.png", "-o", "o.igs"}, "leave out --watertight"},
        {{"--fit", "--optimise", "in.png", "-o", "o.igs"}, "leave out --optimise"},
        {{"--fit", "--lithophane", "--info", "in.png"}, "not to a lithophane"},
        {{"--fit", "--tolerance", "-0.5", "--info", "in.png"}, "--tolerance must be between 0 and 1000"},
        {{"--fit", "--tolerance", "fine", "--info", "in.png"}, "'fine'"},
        {{"--fit", "--info", "in.png", "--tolerance"}, "--tolerance needs a value"},
    };
    // The inputs exist so that each case is refused for its command line; a missing picture would
    // end with exit code 1 instead of 2.
    TempDir dir;
    writeSmall(dir / "in.png");
    // A second in.png in another folder lets the two-input case reach the clash of both writing
    // in.stl into the same output folder.
    std::filesystem::create_directory(dir / "sub");
    writeSmall(dir / "sub/in.png");
    for (const auto& c : cases) {
        // Prints the failing case's arguments with each failure, since all cases share one test.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const CliRun run = runCli(c.args, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.mentioned), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Checked once after all cases: no case may leave an output or a partial file beside the
    // inputs.
    EXPECT_EQ(listFolder(dir.path()), "in.png sub");
}

TEST(cliOptions, HelpAndVersionSucceed)
{
    TempDir dir;
    // Each const char* is copied into a std::string, so SCOPED_TRACE and the argument list get the
    // same text.
    for (const std::string option : {"--help", "-h", "--version"}) {
        SCOPED_TRACE(option);
        const CliRun run = runCli({option}, dir.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.out.find("korvante-cli"), std::string::npos) << run.out;
    }
}

// The text of one option in the help: its head line and the lines under it
// up to the next option or the end of its group.
std::string helpEntry(const std::string& help, const std::string& option)
{
    // Only the first occurrence of the option followed by a space is taken, so the option's own
    // head line must come before any other mention of it in the help.
    const std::size_t head = help.find(option + " ");
    if (head == std::string::npos)
        return {};
    // Each further line belongs to the entry while its text starts at column 25 or later and not
    // with '-'; a blank line, a new option or a group heading ends it.
    std::size_t end = help.find('\n', head);
    while (end != std::string::npos && end + 1 < help.size()) {
        // On the last line next is npos; substr clamps the length, end becomes npos, the loop
        // stops and the entry runs to the end of the help.
        const std::size_t next = help.find('\n', end + 1);
        const std::string line = help.substr(end + 1, next - end - 1);
        const std::size_t text = line.find_first_not_of(' ');
        if (text == std::string::npos || line[text] == '-' || text < 25)
            break;
        end = next;
    }
    return help.substr(head, end - head);
}

// %.10g prints up to ten significant digits with no trailing zeros, e.g. 0.005 as "0.005" and
// 1000.5 as "1000.5", so the parser sees a well-formed number refused only for its range.
std::string numberArgument(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// The ends stay as text so the refusal message can be matched against them exactly as the help
// writes them.
struct StatedRange {
    std::string min, max;
    std::optional<std::string> fallback;  // the default, where the help names one
};

// Takes the first "A..B" pair of non-negative decimals in the entry; for an entry holding
// "0.01..1000 (5)" it gives min "0.01", max "1000" and default "5". An entry with no pair gives
// nullopt.
std::optional<StatedRange> statedRange(const std::string& entry)
{
    // Static so each regex is compiled once across all options.
    static const std::regex range(R"((\d+(?:\.\d+)?)\.\.(\d+(?:\.\d+)?))");
    static const std::regex fallback(R"(\((\d+(?:\.\d+)?)\)|default (\d+(?:\.\d+)?))");
    std::smatch m;
    if (!std::regex_search(entry, m, range))
        return std::nullopt;
    StatedRange stated{m[1], m[2], std::nullopt};
    const std::string rest = m.suffix();
    // The default is searched only after the range, so the range's own numbers are never taken for
    // it; d[1] holds the "(N)" form, d[2] the "default N" form.
    if (std::smatch d; std::regex_search(rest, d, fallback))
        stated.fallback = d[1].matched ? d[1].str() : d[2].str();
    return stated;
}

// Each range the help states is the one the parser holds the option to: its
// ends are taken, a step past either end is refused with those same ends,
// and the stated default makes the file a command line without the option
// makes.
TEST(cliOptions, HelpStatesTheRangesAndDefaultsTheParserHolds)
{
    struct Case {
        std::string option;
        bool whole;           // takes whole numbers only
        bool statesDefault;   // the help names its default
        bool changesFile;     // a value other than the default changes the file
    };
    const std::vector<Case> cases = {
        {"--width", false, true, true},        {"--depth", false, true, true},
        {"--border", false, true, true},       {"--total-depth", false, true, true},
        {"--decimals", true, true, true},      {"--max-error", false, false, true},
        {"--jobs", true, true, false},         {"--smooth", false, false, true},
        {"--gamma", false, false, true},
    };
    TempDir dir;
    writeSmall(dir / "in.png");
    const CliRun help = runCli({"--help"}, dir.path());
    ASSERT_EQ(help.exitCode, 0);
    // Each value is tried through --info, which needs no output path, so only the parser's verdict
    // is tested.
    const auto info = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args{"--info", "in.png"};
        args.insert(args.end(), extra.begin(), extra.end());
        return runCli(args, dir.path());
    };
    // STL ASCII holds every setting the options above change, decimals too.
    const auto converted = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args{"-f", "stl-ascii", "in.png", "-o", "out.stl"};
        args.insert(args.end(), extra.begin(), extra.end());
        const CliRun run = runCli(args, dir.path());
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void and this lambda returns the file.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return readBytes(dir / "out.stl");
    };
    // The file with no option given, compared byte for byte against every stated default below.
    const std::string plainFile = converted({});
    ASSERT_FALSE(plainFile.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        const std::string entry = helpEntry(help.out, c.option);
        const std::optional<StatedRange> stated = statedRange(entry);
        ASSERT_TRUE(stated) << entry;
        // Both stated ends must be accepted as written.
        for (const std::string& end : {stated->min, stated->max}) {
            const CliRun run = info({c.option, end});
            EXPECT_EQ(run.exitCode, 0) << end << ": " << run.err;
        }
        const double min = std::stod(stated->min);
        const double max = std::stod(stated->max);
        // Whole-number options step by 1; the others step below the minimum by half of it, or by
        // 0.005 when it is under 0.01: min 0 gives -0.005, min 0.01 gives 0.005, min 1 gives 0.5.
        // Above the maximum the step is 0.5, e.g. 1000.5.
        const double step = c.whole ? 1.0 : std::max(min, 0.01) / 2;
        for (const double outside : {min - step, max + (c.whole ? 1.0 : 0.5)}) {
            const CliRun run = info({c.option, numberArgument(outside)});
            EXPECT_EQ(run.exitCode, 2) << outside;
            // The refusal must quote the same ends the help states, so the help and the parser
            // cannot drift apart.
            EXPECT_NE(run.err.find(c.option + " must be between " + stated->min + " and " +
                                   stated->max),
                      std::string::npos)
                << run.err;
        }
        // Fails both when the help names a default for an option marked as having none and when it
        // leaves out one it should name.
        ASSERT_EQ(stated->fallback.has_value(), c.statesDefault) << entry;
        if (!c.statesDefault)
            continue;
        // Giving the stated default must write exactly the file written without the option.
        const std::string atDefault = converted({c.option, *stated->fallback});
        EXPECT_EQ(atDefault, plainFile);
        // The comparison above could only fail if the file held the value.
        if (c.changesFile) {
            // --jobs is marked as not changing the file, so for it only the equality above is
            // checked.
            EXPECT_NE(converted({c.option, stated->min}), plainFile);
        }
    }
}

// Each picture that cannot be read must end with exit code 1, not the usage code 2, both when
// converting and with --info, naming the file in stderr and writing nothing.
TEST(cliOptions, UnreadablePictureFailsNamingTheFile)
{
    struct Case {
        std::string name;
        // Built with an explicit length of 6, since the literal holds null bytes that would
        // otherwise end the string at the first of them.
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
        // A fresh folder per case keeps a file left by one case from affecting the next.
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
        // The message must carry the full path of the target, not only the name given on the
        // command line.
        EXPECT_NE(run.err.find(dir / "out.stl"), std::string::npos) << run.err;
        // The target keeps its kind after the refusal: the FIFO is still a FIFO, the folder still
        // a folder.
        EXPECT_EQ(fifo, std::filesystem::is_fifo(dir / "out.stl"));
        EXPECT_EQ(!fifo, std::filesystem::is_directory(dir / "out.stl"));
        // Nothing else may appear beside the target, such as a finished file that could not be
        // renamed.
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
    // Recessed depth 10 with total 5 raises the total to 10, so the base is at 10 - 10 = 0 and the
    // top at 10; depth 3 with total 5 puts the base at 3 - 5 = -2; embossed keeps total 5, base at
    // -5, top at 10.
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
        // STL ASCII makes each Z readable as text; EXPECT_DOUBLE_EQ allows only a few ULPs, so the
        // written values must be these exact numbers.
        const auto zs = stlAsciiVertexZ(readBytes(dir / "out.stl"));
        ASSERT_FALSE(zs.empty());
        EXPECT_DOUBLE_EQ(*std::min_element(zs.begin(), zs.end()), c.lowestZ);
        EXPECT_DOUBLE_EQ(*std::max_element(zs.begin(), zs.end()), c.highestZ);
    }
}

}  // namespace
}  // namespace korvante::clitest
