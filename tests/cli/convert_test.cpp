// End-to-end conversions: the files korvante-cli writes, the status line it
// prints and what it does with several pictures at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "model_files.h"

namespace korvante::clitest {
namespace {

// A 5 x 4 picture of one gray without the box: 4 x 3 = 12 flat surfaces whose
// coordinates and normals are all non-negative, so every ASCII facet takes
// 154 + 12 * 4 = 202 bytes at 4 decimals.
constexpr int kFlatSurfaces = 12;

// All pixels are 100, so the model is the flat 5 x 4 relief of kFlatSurfaces.
void writeFlat(const std::string& path) { writeGrayPicture(path, 5, 4, [](int, int) { return 100; }); }

TEST(CliConvert, WritesEachFormatAndReportsTheAbsolutePath)
{
    enum class Check { StlBinary, StlAscii, Iges };
    struct Case {
        std::vector<std::string> args;
        std::string outFile;  // as it must appear, relative to the folder
        std::string prefix;
        Check check;
    };
    // The format comes from the extension of -o (.stl as binary, .igs and uppercase .IGES as IGES)
    // unless --format or -f names it; ./sub/../flat.model must be reported normalised as the
    // folder's flat.model.
    const std::vector<Case> cases = {
        {{"-o", "flat.stl"}, "flat.stl", "STL Binary ", Check::StlBinary},
        {{"--format", "stl-binary", "-o", "./sub/../flat.model"}, "flat.model", "STL Binary ", Check::StlBinary},
        {{"-f", "stl-ascii", "-o", "flat.stl"}, "flat.stl", "STL ASCII ", Check::StlAscii},
        {{"-o", "flat.igs"}, "flat.igs", "IGES ", Check::Iges},
        {{"-o", "FLAT.IGES"}, "FLAT.IGES", "IGES ", Check::Iges},
        {{"--format=iges", "-o", "flat.txt"}, "flat.txt", "IGES ", Check::Iges},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outFile + " " + c.prefix);
        TempDir dir;
        writeFlat(dir / "flat.png");
        // sub must exist, since resolving sub/.. in a POSIX path needs the folder itself.
        std::filesystem::create_directory(dir / "sub");
        std::vector<std::string> args{"--no-cube", "flat.png"};
        args.insert(args.end(), c.args.begin(), c.args.end());

        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.prefix + "File " + (dir / c.outFile) + " saved with 12 surfaces\n");
        EXPECT_EQ(run.err, "");

        const std::string bytes = readBytes(dir / c.outFile);
        switch (c.check) {
        case Check::StlBinary:
            // An 80-byte header and a 4-byte count make 84, then 50 bytes per triangle, two per
            // surface: 84 + 50 x 24 = 1284 bytes.
            EXPECT_EQ(bytes.size(), 84u + 50u * 2 * kFlatSurfaces);
            EXPECT_EQ(stlBinaryCountField(bytes), 2u * kFlatSurfaces);
            break;
        case Check::StlAscii:
            // A 16-byte opening line, a 17-byte closing line and 202 bytes for each of the 24
            // facets: 16 + 17 + 4848 = 4881.
            EXPECT_EQ(bytes.size(), 16u + 17u + 202u * 2 * kFlatSurfaces);
            EXPECT_EQ(bytes.substr(0, 16), "solid KORVANTE\r\n");
            EXPECT_EQ(bytes.substr(bytes.size() - 17), "endsolid Tobrin\r\n");
            // Three corners per triangle, two triangles per surface: 6 x 12 = 72 z values.
            EXPECT_EQ(stlAsciiVertexZ(bytes).size(), 6u * kFlatSurfaces);
            break;
        case Check::Iges:
            EXPECT_TRUE(igesRecordsWellFormed(bytes));
            // Each surface takes two directory lines, 24 in all, and the file ends with a single
            // terminate line.
            EXPECT_EQ(igesSectionLines(bytes, 'D'), 2 * kFlatSurfaces);
            EXPECT_EQ(igesSectionLines(bytes, 'T'), 1);
            break;
        }
    }
}

TEST(CliConvert, StatusLineShowsTheReductionOnlyWithOptimisation)
{
    struct Case {
        int width;
        int height;
        std::vector<std::string> options;
        std::string ending;
    };
    // A flat row of cells merges into one piece plus the last cell alone
    // (two per row); the box of a one-gray picture has all 13 faces.
    const std::vector<Case> cases = {
        {5, 4, {"--no-cube"}, " saved with 12 surfaces\n"},
        {5, 4, {"--no-cube", "--optimise"},
         " saved with 6 surfaces of 12 not opt. surfaces = 50.0 % reduction\n"},
        {5, 4, {"--optimise"}, " saved with 19 surfaces of 25 not opt. surfaces = 24.0 % reduction\n"},
        // One pixel wide: no cells, the box's faces alone and none merged.
        // (Without the box there is no model at all, which is refused.)
        {1, 5, {"--optimise"}, " saved with 13 surfaces of 13 not opt. surfaces = 0.0 % reduction\n"},
    };
    // The reduction is the share of surfaces merged away: 6 of 12 gone is 50.0 %, and with the
    // box's 13 faces 25 become 19, so 6 / 25 = 24.0 %.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options) + " " + std::to_string(c.width));
        TempDir dir;
        writeGrayPicture(dir / "in.png", c.width, c.height, [](int, int) { return 100; });
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {"in.png", "-o", "out.stl"});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Checked first because substr with a start past the end would throw instead of failing
        // the test.
        ASSERT_GE(run.out.size(), c.ending.size());
        EXPECT_EQ(run.out.substr(run.out.size() - c.ending.size()), c.ending) << run.out;
        // The binary count field holds triangles, two for each surface the status line reports.
        EXPECT_EQ(stlBinaryCountField(readBytes(dir / "out.stl")), 2 * surfacesInStatus(run.out));
    }
}

TEST(CliConvert, QuietPrintsNothingAndStillWrites)
{
    TempDir dir;
    writeFlat(dir / "flat.png");
    const CliRun run = runCli({"--quiet", "--no-cube", "flat.png", "-o", "flat.stl"}, dir.path());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    // --quiet silences only the messages: the file still holds 24 triangles.
    EXPECT_EQ(stlBinaryCountField(readBytes(dir / "flat.stl")), 2u * kFlatSurfaces);
}

TEST(CliBatch, NamesEachOutputAfterItsInput)
{
    struct Case {
        std::string format;
        std::string input;
        std::string output;
    };
    // The output keeps the input's name up to its last dot, with its case, and takes the format's
    // extension: photo.v2.bmp becomes photo.v2.stl, Photo.PNG becomes Photo.igs.
    const std::vector<Case> cases = {
        {"stl-binary", "photo.png", "photo.stl"},
        {"stl-ascii", "photo.v2.bmp", "photo.v2.stl"},
        {"iges", "Photo.PNG", "Photo.igs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input + " " + c.format);
        TempDir dir;
        std::filesystem::create_directory(dir / "pics");
        std::filesystem::create_directory(dir / "out");
        writeFlat(dir / ("pics/" + c.input));
        const CliRun run = runCli(
            {"--no-cube", "-f", c.format, "pics/" + c.input, "--output-dir", "out"}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The exact listing also proves nothing else was written into out.
        EXPECT_EQ(listFolder(dir / "out"), c.output);
        EXPECT_NE(run.out.find("File " + (dir / ("out/" + c.output)) + " saved with 12 surfaces"),
                  std::string::npos)
            << run.out;
    }
}

TEST(CliBatch, OneBadPictureDoesNotStopTheOthers)
{
    // Run serially and with two jobs, so the outcome must not depend on the order in which
    // pictures finish.
    for (const std::string jobs : {"1", "2"}) {
        SCOPED_TRACE("jobs " + jobs);
        TempDir dir;
        writeFlat(dir / "good1.png");
        writeBytes(dir / "bad.png", "this is no picture at all");
        // A 6 x 3 picture has 5 x 2 = 10 cells, hence 10 surfaces without --optimise.
        writeGrayPicture(dir / "good2.bmp", 6, 3, [](int x, int) { return x * 40; });
        std::filesystem::create_directory(dir / "out");

        const CliRun run = runCli({"--jobs", jobs, "--no-cube", "--format", "stl-binary", "good1.png",
                                    "bad.png", "good2.bmp", "--output-dir", "out"},
                                   dir.path());
        // Exit 1 reports that an input failed even though both good pictures were converted.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(listFolder(dir / "out"), "good1.stl good2.stl");
        EXPECT_EQ(stlBinaryCountField(readBytes(dir / "out/good1.stl")), 2u * 12);
        EXPECT_EQ(stlBinaryCountField(readBytes(dir / "out/good2.stl")), 2u * 10);
        EXPECT_NE(run.err.find("bad.png"), std::string::npos) << run.err;
        // Two whole status lines, whichever finished first.
        EXPECT_NE(run.out.find("STL Binary File " + (dir / "out/good1.stl") + " saved with 12 surfaces\n"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("STL Binary File " + (dir / "out/good2.stl") + " saved with 10 surfaces\n"),
                  std::string::npos)
            << run.out;
        // Exactly two newlines: the failure goes to stderr only, and status lines written
        // concurrently are never split or merged.
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
    }
}

TEST(CliBatch, MissingOutputFolderIsAnErrorNamingIt)
{
    TempDir dir;
    writeFlat(dir / "flat.png");
    const CliRun run = runCli({"-f", "stl-binary", "flat.png", "--output-dir", "nowhere"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(dir / "nowhere"), std::string::npos) << run.err;
    // The missing folder is reported, not created.
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
}

// admesh is an independent STL reader: it must find every facet we wrote.
TEST(CliConvert, AdmeshReadsTheStlFiles)
{
    for (const std::string format : {"stl-binary", "stl-ascii"}) {
        SCOPED_TRACE(format);
        TempDir dir;
        // Values (31x + 17y) mod 256 vary from pixel to pixel, giving 8 x 6 = 48 cells; the box
        // adds 9 surfaces, 57 in all.
        writeGrayPicture(dir / "relief.png", 9, 7, [](int x, int y) { return (x * 31 + y * 17) % 256; });
        const CliRun run = runCli({"-f", format, "relief.png", "-o", "relief.stl"}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const long long surfaces = surfacesInStatus(run.out);
        ASSERT_EQ(surfaces, 8 * 6 + 9);  // cells, base, outer walls, border strips

        // runProgram merges admesh's stdout and stderr, so a failure is shown through admesh.out.
        const CliRun admesh = runProgram({"admesh", "-e", dir / "relief.stl"}, dir.path());
        ASSERT_EQ(admesh.exitCode, 0) << admesh.out;
        const auto at = admesh.out.find("Number of facets");
        ASSERT_NE(at, std::string::npos) << admesh.out;
        const auto colon = admesh.out.find(':', at);
        // atoll skips the blanks after the colon; admesh must count 2 x 57 = 114 facets.
        EXPECT_EQ(std::atoll(admesh.out.c_str() + colon + 1), 2 * surfaces) << admesh.out;
    }
}

}  // namespace
}  // namespace korvante::clitest
