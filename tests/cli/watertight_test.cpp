// korvante-cli --watertight: for a table of pictures and settings the STL
// files it writes, read back, welded by coordinates as slicers do, are closed
// solids of the volume worked out from the picture; admesh and PrusaSlicer
// agree that nothing needs mending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "model_files.h"
#include "image/load_picture.h"
#include "support/mesh_checks.h"

namespace korvante::clitest {
namespace {

using testing::Position;

// A 24-bit BMP of colours, written by hand so the intake's colour path runs.
void writeColourBmp(const std::string& path, int w, int h)
{
    // Each BMP row is padded to a multiple of 4 bytes. For example, w = 5 gives (15 + 3) / 4 * 4 =
    // 16 bytes, and w = 8 gives exactly 24.
    const int stride = (3 * w + 3) / 4 * 4;
    // The 54 bytes are the 14-byte file header plus the 40-byte info header. The bytes left at
    // zero give no compression and no palette.
    std::string b(54 + static_cast<std::size_t>(stride * h), '\0');
    // Writes v as n little-endian bytes starting at the given offset, as the BMP header fields
    // require.
    auto put = [&b](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    b[0] = 'B';
    b[1] = 'M';
    // The header fields are the file size at offset 2, the pixel offset at 10, the info header
    // size at 14, the width and a positive height (rows stored bottom-up) at 18 and 22, one plane
    // at 26 and 24 bits per pixel at 28.
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(w), 4);
    put(22, static_cast<std::uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Each pixel is stored as blue, green, red. For 8 x 6 every channel stays within a
            // byte: blue runs 0 to 210, green 0 to 200 and red 200 down to 60.
            const std::size_t at = 54 + static_cast<std::size_t>(y * stride + 3 * x);
            b[at] = static_cast<char>(30 * x);           // blue
            b[at + 1] = static_cast<char>(40 * y);       // green
            b[at + 2] = static_cast<char>(200 - 20 * x); // red
        }
    writeBytes(path, b);
}

// One test picture. Each shell count is the number of separate closed parts that --check and
// inspectSoup must report for that picture, the first used with the settings that leave out the
// border ring and the second with those that keep it.
struct PictureCase {
    const char* name;
    std::function<void(const std::string& path)> write;
    bool ignoreWhite;
    std::function<bool(int r, int c)> notDropped;  // cells the solid leaves out besides white ones
    int shellsWithoutRing;
    int shellsWithRing;
};

// White ground; block A (rows 0-2, columns 0-2) touches block B (rows 2-4,
// columns 2-4) at pixel (2, 2) only, so B loses its cell there; block C
// (rows 2-7, columns 6-9) has a white pixel inside, a hole through it.
std::uint8_t stencilGray(int x, int y)
{
    // Pixel (2, 2) is tested first, so it gets 60 rather than block A's 40 or block B's 90.
    if (x == 2 && y == 2)
        return 60;
    if (x <= 2 && y <= 2)
        return 40;
    if (x >= 2 && x <= 4 && y >= 2 && y <= 4)
        return 90;
    // With a 10 x 8 picture this covers columns 6 to 9 and rows 2 to 7, except the white pixel (8,
    // 4).
    if (x >= 6 && y >= 2 && !(x == 8 && y == 4))
        return 150;
    return 255;
}

const std::vector<PictureCase>& pictures()
{
    static const std::vector<PictureCase> cases = {
        {"plain",
         [](const std::string& p) {
             // Values run from 20 to 219, so this picture never contains white (255).
             writeGrayPicture(p, 12, 9, [](int x, int y) { return static_cast<std::uint8_t>((x * 17 + y * 29) % 200 + 20); });
         },
         false, [](int, int) { return true; }, 1, 1},
        {"twoByTwo",
         [](const std::string& p) {
             // The four pixels are 0, 80, 160 and 240, giving a single cell.
             writeGrayPicture(p, 2, 2, [](int x, int y) { return static_cast<std::uint8_t>(80 * (x + 2 * y)); });
         },
         false, [](int, int) { return true; }, 1, 1},
        {"oneGray", [](const std::string& p) { writeGrayPicture(p, 6, 4, [](int, int) { return 100; }); },
         false, [](int, int) { return true; }, 1, 1},
        {"stencil", [](const std::string& p) { writeGrayPicture(p, 10, 8, stencilGray); }, true,
         [](int r, int c) { return !(r == 2 && c == 2); }, 3, 2},
        {"colour", [](const std::string& p) { writeColourBmp(p, 8, 6); }, false,
         [](int, int) { return true; }, 1, 1},
    };
    return cases;
}

struct SettingsCase {
    const char* name;
    std::vector<std::string> args;
    std::function<void(ReliefSettings&)> apply;
};

// Each case pairs command-line arguments with the matching change to ReliefSettings, so the
// expected volume is computed from the same settings the program uses.
const std::vector<SettingsCase>& settingsTable()
{
    static const std::vector<SettingsCase> cases = {
        {"boxOn", {}, [](ReliefSettings&) {}},
        {"boxOff", {"--no-cube"}, [](ReliefSettings& s) { s.closedBox = false; }},
        {"embossed", {"--embossed"}, [](ReliefSettings& s) { s.embossed = true; }},
        {"darkLow", {"--dark-low"}, [](ReliefSettings& s) { s.darkIsHigh = false; }},
        {"border0", {"--border", "0"}, [](ReliefSettings& s) { s.dimensions.borderWidth = 0.0; }},
        {"inch", {"--unit", "inch", "--border", "1.5"},
         [](ReliefSettings& s) { s.dimensions.borderWidth = 1.5; }},
    };
    return cases;
}

// Cell (r, c) spans pixels c to c + 1 and r to r + 1, and the raster is indexed column first. The
// cell counts as white if any of its four corners is 255.
bool fileWithWhiteCorner(const Picture& p, int r, int c)
{
    const HeightRaster& g = p.raster;
    return g.at(c, r) == 255 || g.at(c + 1, r) == 255 || g.at(c, r + 1) == 255 ||
           g.at(c + 1, r + 1) == 255;
}


TEST(CliWatertight, EveryPictureSettingAndFormatIsAClosedSolidOfTheRightVolume)
{
    struct Format {
        const char* name;
        const char* file;
        double tolerance;  // ASCII STL keeps 4 significant digits, the others a float's
    };
    const Format formats[] = {{"stl-binary", "solid.stl", 1e-5},
                              {"stl-ascii", "solid.stl", 2e-3},
                              {"3mf", "solid.3mf", 1e-5},
                              {"obj", "solid.obj", 1e-5}};
    // Five pictures, six settings and four formats give 120 separate runs, each in its own folder.
    for (const PictureCase& pc : pictures())
        for (const SettingsCase& sc : settingsTable())
            for (const Format& format : formats) {
                SCOPED_TRACE(std::string(pc.name) + " / " + sc.name + " / " + format.name);
                TempDir dir;
                // Only the colour case is written as BMP bytes, so only it gets the .bmp
                // extension.
                const std::string input = dir / (std::string(pc.name) + (pc.name == std::string("colour") ? ".bmp" : ".png"));
                pc.write(input);
                std::vector<std::string> args{"--watertight", "-f", format.name, input, "-o", format.file};
                if (pc.ignoreWhite)
                    args.push_back("--ignore-white");
                args.insert(args.end(), sc.args.begin(), sc.args.end());
                const CliRun run = runCli(args, dir.path());
                ASSERT_EQ(run.exitCode, 0) << run.err;
                EXPECT_NE(run.out.find("watertight"), std::string::npos) << run.out;

                // The expected volume is derived from the picture as loaded by the same intake,
                // not from the generator functions.
                const Picture picture = loadPictureFile(input);
                ReliefSettings settings;
                sc.apply(settings);
                // A cell counts toward the volume only if --ignore-white does not drop it and the
                // case does not leave it out.
                const double expected = testing::expectedSolidVolume(picture, settings, [&](int r, int c) {
                    return (!pc.ignoreWhite || !fileWithWhiteCorner(picture, r, c)) && pc.notDropped(r, c);
                });
                // The ring is expected with every setting except --no-cube and --border 0.
                const bool ring = sc.name != std::string("boxOff") && sc.name != std::string("border0");
                const auto shells = static_cast<std::uint64_t>(ring ? pc.shellsWithRing : pc.shellsWithoutRing);

                const CliRun check = runCli({"--check", format.file}, dir.path());
                EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
                EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
                EXPECT_EQ(checkField(check.out, "shells"), std::to_string(shells)) << check.out;
                EXPECT_NEAR(std::strtod(checkField(check.out, "volume").c_str(), nullptr), expected,
                            format.tolerance * expected);
                // Both STL formats write solid.stl, so only they reach the soup, admesh and facet
                // checks below. 3MF and OBJ stop here.
                if (format.file != std::string("solid.stl"))
                    continue;

                // STL read here as well, and by admesh.
                const auto report = testing::inspectSoup(readStl(readBytes(dir / format.file)));
                EXPECT_EQ(report.unmatchedEdges, 0u);
                EXPECT_EQ(report.repeatedEdges, 0u);
                EXPECT_EQ(report.degenerate, 0u);
                EXPECT_EQ(report.shells, shells);
                EXPECT_NEAR(report.volume, expected, format.tolerance * expected);

                // admesh must report that it fixed and added nothing, and must count the same
                // triangles as inspectSoup.
                const std::string admesh = runProgram({"admesh", dir / format.file}, dir.path()).out;
                EXPECT_EQ(admeshField(admesh, "Edges fixed"), "0") << admesh;
                EXPECT_EQ(admeshField(admesh, "Facets added"), "0") << admesh;
                EXPECT_EQ(admeshField(admesh, "Degenerate facets"), "0") << admesh;
                EXPECT_EQ(admeshField(admesh, "Number of facets"), std::to_string(report.triangles));
            }
}

TEST(CliWatertight, PrusaSlicerReadsOneManifoldPart)
{
    // command -v is a shell builtin, so this checks only whether prusa-slicer is on PATH.
    if (std::system("command -v prusa-slicer >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "prusa-slicer is not installed";
    for (const char* file : {"plain.stl", "plain.3mf"}) {
        SCOPED_TRACE(file);
        TempDir dir;
        pictures()[0].write(dir / "plain.png");
        ASSERT_EQ(runCli({"--watertight", "--embossed", "plain.png", "-o", file}, dir.path()).exitCode, 0);
        const std::string info = runProgram({"prusa-slicer", "--info", dir / file}, dir.path()).out;
        EXPECT_NE(info.find("manifold = yes"), std::string::npos) << info;
        // The \b keeps a count such as 10 from matching.
        EXPECT_TRUE(std::regex_search(info, std::regex(R"(number_of_parts =\s+1\b)"))) << info;
    }
}

TEST(CliWatertight, RefusesWhatGivesNoClosedSolidAndWritesNothing)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        const char* words;
    };
    const std::vector<Case> cases = {
        {"iges", {"-o", "out.igs"}, 2, "IGES"},
        {"thin", {"--total-depth", "3", "-o", "out.stl"}, 1, "raise the total depth"},
        {"decimals", {"--decimals", "1", "--width", "1000", "-f", "stl-ascii", "-o", "out.stl"}, 1,
         "decimals are needed"},
        {"one pixel high", {"line.png", "-o", "out.stl"}, 1, "one pixel wide or high"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        pictures()[0].write(dir / "plain.png");
        // line.png is written in every case so that the final folder listing is the same each
        // time, though only the one-pixel-high case converts it.
        writeGrayPicture(dir / "line.png", 7, 1, [](int x, int) { return static_cast<std::uint8_t>(x * 30); });
        std::vector<std::string> args{"--watertight"};
        if (std::string(c.name) != "one pixel high")
            args.push_back("plain.png");
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
        // Only the two input pictures may remain, so a refused conversion must leave no output
        // file, not even a partial one.
        EXPECT_EQ(listFolder(dir.path()), "line.png plain.png");
    }
}

}  // namespace
}  // namespace korvante::clitest
