// korvante-cli --max-error / --max-triangles: the files are closed solids
// whose top keeps every pixel centre within the bound. The heights come from
// the standard STL of the same picture, and the top is rasterised over the
// pixel centres here, apart from the mesher's own bookkeeping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "model_files.h"

namespace korvante::clitest {
namespace {

struct Picture {
    const char* name;
    int width;
    int height;
    std::function<std::uint8_t(int x, int y)> gray;
};

// Clamps a real level into 0..255 so the cast to std::uint8_t stays in range. The cast drops the
// fraction, so 227.9 becomes 227.
std::uint8_t clampGray(double v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0)); }

// The table is built once, on the first call. Tests elsewhere pick entries by position (0 is
// "smooth", 1 is "logo"), so reordering it changes what those tests draw.
const std::vector<Picture>& pictures()
{
    static const std::vector<Picture> table = {
        {"smooth", 24, 18,
         [](int x, int y) { return clampGray(128 + 100 * std::sin(x / 4.0) * std::cos(y / 5.0)); }},
        // Plateaus and a constant ramp between them.
        {"logo", 26, 16,
         [](int x, int y) {
             // The plateau at 220 covers columns 3..8 of rows 5..10, inside the flat left part.
             if (y >= 5 && y <= 10 && x >= 3 && x <= 8)
                 return std::uint8_t{220};
             // Columns left of 12 sit flat at 40, apart from the plateau.
             if (x < 12)
                 return std::uint8_t{40};
             // The ramp climbs 9 a column from 40 at x = 12 to 40 + 9 * 13 = 157 at x = 25, the
             // last column.
             return static_cast<std::uint8_t>(40 + 9 * (x - 12));
         }},
        {"noise", 16, 13,
         [](int x, int y) { return static_cast<std::uint8_t>((x * 7919 + y * 104729) * 2654435761u >> 24); }},
        {"twoByTwo", 2, 2, [](int x, int y) { return static_cast<std::uint8_t>(60 * (x + 2 * y) + 10); }},
        {"dome", 21, 21,
         [](int x, int y) { return clampGray(250 - 1.1 * ((x - 10) * (x - 10) + (y - 10) * (y - 10))); }},
    };
    // Returns a reference to the static table, so callers may keep references such as
    // pictures()[1] for the whole test.
    return table;
}

using Key = std::pair<long long, long long>;
// Rounds to units of 1e-4, so the same pixel centre, printed to 6 decimals by different triangles,
// lands on one key. For example, x = 1.23456 gives 12346.
Key keyOf(double x, double y) { return {std::llround(x * 1e4), std::llround(y * 1e4)}; }

// Z of every pixel centre as the standard output writes it.
std::map<Key, std::array<double, 3>> standardHeights(const std::vector<StlTriangle>& soup)
{
    // The map keyed by rounded XY keeps the last vertex seen at each key. The caller's size check
    // expects exactly one key per pixel centre.
    std::map<Key, std::array<double, 3>> heights;
    for (const StlTriangle& t : soup)
        for (const auto& p : t)
            heights[keyOf(p[0], p[1])] = p;
    return heights;
}

// The Z part of (b - a) x (c - a): twice the signed area of the triangle seen from above. It is
// positive when the vertices turn counter-clockwise, e.g. (0,0), (1,0), (0,1) gives 1.
double normalZ(const StlTriangle& t)
{
    return (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[1][1] - t[0][1]) * (t[2][0] - t[0][0]);
}

// The triangles facing up: without the box, the relief's top and nothing else.
std::vector<StlTriangle> topOf(const std::vector<StlTriangle>& soup)
{
    // Keeps triangles with positive projected area. Vertical walls give 0 and downward faces give
    // a negative value; the 1e-9 threshold also drops slivers.
    std::vector<StlTriangle> top;
    for (const StlTriangle& t : soup)
        if (normalZ(t) > 1e-9)
            top.push_back(t);
    return top;
}

// The largest vertical distance between a pixel centre and the top over it;
// infinity when a centre is covered by no top triangle.
double largestDeviation(const std::map<Key, std::array<double, 3>>& heights,
                        const std::vector<StlTriangle>& top)
{
    // Starts at zero, so an empty height map yields 0.
    double worst = 0.0;
    for (const auto& [key, p] : heights) {
        // Each centre takes the first up-facing triangle that contains its XY. Every triangle kept
        // by topOf has d above 1e-9, so the divisions are defined.
        bool covered = false;
        for (const StlTriangle& t : top) {
            const double d = normalZ(t);
            // Barycentric weights from signed sub-areas: l1 weights vertex 0 and l2 vertex 1. For
            // (0,0), (1,0), (0,1) and p = (0.25, 0.25), d = 1, l1 = 0.5625 - 0.0625 = 0.5, l2 =
            // 0.25 and l3 = 0.25.
            const double l1 = ((t[1][0] - p[0]) * (t[2][1] - p[1]) - (t[1][1] - p[1]) * (t[2][0] - p[0])) / d;
            const double l2 = ((t[2][0] - p[0]) * (t[0][1] - p[1]) - (t[2][1] - p[1]) * (t[0][0] - p[0])) / d;
            const double l3 = 1.0 - l1 - l2;
            // The -1e-6 slack lets a centre on a shared edge or corner count as inside.
            if (l1 < -1e-6 || l2 < -1e-6 || l3 < -1e-6)
                continue;
            covered = true;
            // Interpolates the top's height at the centre and compares it with the standard Z.
            const double z = l1 * t[0][2] + l2 * t[1][2] + l3 * t[2][2];
            worst = std::max(worst, std::abs(z - p[2]));
            break;
        }
        // An uncovered centre is a gap in the top. Infinity makes any EXPECT_LE against a bound
        // fail.
        if (!covered)
            return INFINITY;
    }
    return worst;
}

// Reads the number in "largest error N mm" from the run's output. It returns -1 when the phrase is
// missing, which the callers' EXPECT_GE against 0 catches. The pattern takes only digits and dots,
// so signs and exponents do not match.
double errorInStatus(const std::string& status)
{
    std::smatch m;
    if (std::regex_search(status, m, std::regex(R"(largest error ([0-9.]+) mm)")))
        return std::strtod(m[1].str().c_str(), nullptr);
    return -1.0;
}

// Both the exit code of --check and its "watertight" field are required, and each failure message
// names the file and the check's output.
void expectWatertight(const std::string& file, const std::string& folder)
{
    const CliRun check = runCli({"--check", file}, folder);
    EXPECT_EQ(check.exitCode, 0) << file << "\n" << check.out << check.err;
    EXPECT_EQ(checkField(check.out, "watertight"), "yes") << file << "\n" << check.out;
}

// Each picture is first written at full grid to learn the height of every pixel centre. Then for
// bounds 0, 0.05 and 1 and four outputs, the test checks closure and the reported error. For the
// two STL files it also checks the measured deviation.
TEST(CliSimplify, EveryPictureBoundAndFormatIsAClosedSolidWithinTheBound)
{
    // Six decimals keep the ASCII coordinates finer than keyOf's 1e-4 grid.
    const std::vector<std::string> common = {"--no-cube", "--decimals", "6"};
    for (const Picture& picture : pictures()) {
        SCOPED_TRACE(picture.name);
        TempDir dir;
        writeGrayPicture(dir / "in.png", picture.width, picture.height, picture.gray);
        std::vector<std::string> args = common;
        args.insert(args.end(), {"in.png", "-o", "standard.stl", "-f", "stl-ascii"});
        ASSERT_EQ(runCli(args, dir.path()).exitCode, 0);
        const auto heights = standardHeights(readStl(readBytes(dir / "standard.stl")));
        // One height per pixel centre, e.g. 24 * 18 = 432 for "smooth".
        ASSERT_EQ(heights.size(), static_cast<std::size_t>(picture.width * picture.height));

        for (const char* bound : {"0", "0.05", "1"}) {
            SCOPED_TRACE(bound);
            // The bound is parsed from the same text the tool receives.
            const double e = std::strtod(bound, nullptr);
            for (const char* file : {"top.stl", "top-ascii.stl", "top.3mf", "top.obj"}) {
                SCOPED_TRACE(file);
                std::vector<std::string> run = common;
                run.insert(run.end(), {"--max-error", bound, "in.png", "-o", file});
                // Only this name gets an explicit format; the other names leave the choice to the
                // tool.
                if (std::string(file) == "top-ascii.stl")
                    run.insert(run.end(), {"-f", "stl-ascii"});
                const CliRun saved = runCli(run, dir.path());
                ASSERT_EQ(saved.exitCode, 0) << saved.err;
                expectWatertight(file, dir.path());
                // The status may be on either stream, so both are searched.
                const double reported = errorInStatus(saved.err + saved.out);
                EXPECT_GE(reported, 0.0) << saved.err << saved.out;
                EXPECT_LE(reported, e + 1e-6);
                // The 3MF and OBJ files are not measured, since only STL is read back here.
                if (std::string(file).find(".stl") == std::string::npos)
                    continue;
                const double worst =
                    largestDeviation(heights, topOf(readStl(readBytes(dir / file))));
                // Allows 1e-4 for coordinate rounding, beyond the 1e-6 allowed for the printed
                // report.
                EXPECT_LE(worst, e + 1e-4);
                EXPECT_LE(worst, reported + 1e-4);
            }
        }
    }
}

// The box's ring, its steps and the walls of white holes join the
// simplified top's edge, which leaves out pixels along straight runs: closed
// for our check and for admesh, for every picture, box and bound. The frame
// lies at the ring's height, where the border keeps its pixels.
TEST(CliSimplify, TheBoxAndWhiteHolesStayClosed)
{
    // Copies the shared table and adds pictures with white holes, a black frame and a plain ramp.
    std::vector<Picture> table = pictures();
    table.push_back({"holes", 20, 14, [](int x, int y) {
                         // White (255) marks three holes: a 4 by 7 block, the single pixel (14,
                         // 6), and the corner x >= 16, y >= 11, which touches the right and bottom
                         // edges of the 20 by 14 picture.
                         if ((x >= 4 && x <= 7 && y >= 3 && y <= 9) || (x == 14 && y == 6) || (x >= 16 && y >= 11))
                             return std::uint8_t{255};
                         return static_cast<std::uint8_t>(30 + 6 * x + (x * y) % 11);
                     }});
    table.push_back({"frame", 18, 12, [](int x, int y) {
                         // A two-pixel ring at 0 surrounds an inside rising 8 a column from 60.
                         const bool inside = x >= 2 && x < 16 && y >= 2 && y < 10;
                         return inside ? static_cast<std::uint8_t>(60 + 8 * x) : std::uint8_t{0};
                     }});
    // Levels run from 20 to 180 along x and do not change down a column.
    table.push_back({"ramp", 17, 9, [](int x, int) { return static_cast<std::uint8_t>(20 + 10 * x); }});
    // Eight option sets, each with three bounds, make 24 runs per picture, so the eight pictures
    // give 192 runs.
    const std::vector<std::vector<std::string>> settings = {
        {}, {"--no-cube"}, {"--border", "0"}, {"--embossed"}, {"--dark-low"},
        {"--ignore-white"}, {"--ignore-white", "--embossed"}, {"--ignore-white", "--no-cube"}};
    for (const Picture& picture : table) {
        TempDir dir;
        writeGrayPicture(dir / "in.png", picture.width, picture.height, picture.gray);
        for (const auto& options : settings) {
            for (const char* bound : {"0", "0.05", "1"}) {
                // The trace reads like "holes 0.05 --ignore-white --no-cube".
                std::string name = std::string(picture.name) + " " + bound;
                for (const auto& o : options)
                    name += " " + o;
                SCOPED_TRACE(name);
                std::vector<std::string> args = options;
                args.insert(args.end(), {"--max-error", bound, "in.png", "-o", "out.stl"});
                const CliRun run = runCli(args, dir.path());
                ASSERT_EQ(run.exitCode, 0) << run.err;
                expectWatertight("out.stl", dir.path());
                // Each admesh repair counter must be "0": admesh found nothing to mend.
                const std::string admesh = runProgram({"admesh", dir / "out.stl"}, dir.path()).out;
                EXPECT_EQ(admeshField(admesh, "Edges fixed"), "0") << admesh;
                EXPECT_EQ(admeshField(admesh, "Facets added"), "0") << admesh;
                EXPECT_EQ(admeshField(admesh, "Degenerate facets"), "0") << admesh;
                EXPECT_EQ(admeshField(admesh, "Facets removed"), "0") << admesh;
            }
        }
        // 3MF and OBJ are checked only for the picture with holes, with --ignore-white at 0.05.
        if (std::string(picture.name) != "holes")
            continue;
        for (const char* file : {"out.3mf", "out.obj"}) {
            SCOPED_TRACE(file);
            const CliRun run = runCli({"--ignore-white", "--max-error", "0.05", "in.png", "-o", file}, dir.path());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            expectWatertight(file, dir.path());
        }
    }
}

TEST(CliSimplify, PlanarAreasCollapseAtZeroError)
{
    TempDir dir;
    // One plane: the top needs no point inside its edge, and its border
    // none but the corners: two triangles.
    const int w = 30, h = 20;
    // Level 20 + 5x + 3y peaks at 20 + 145 + 57 = 222, so the picture is one unclipped plane.
    writeGrayPicture(dir / "ramp.png", w, h,
                     [](int x, int y) { return static_cast<std::uint8_t>(20 + 5 * x + 3 * y); });
    ASSERT_EQ(runCli({"--no-cube", "--max-error", "0", "ramp.png", "-o", "ramp.stl"}, dir.path()).exitCode, 0);
    EXPECT_EQ(topOf(readStl(readBytes(dir / "ramp.stl"))).size(), std::size_t(2));

    // Plateaus and ramps: the edge and the creases are all that is left.
    const Picture& logo = pictures()[1];
    writeGrayPicture(dir / "logo.png", logo.width, logo.height, logo.gray);
    ASSERT_EQ(runCli({"--no-cube", "--max-error", "0", "logo.png", "-o", "logo.stl"}, dir.path()).exitCode, 0);
    // The full grid has 2 * 25 * 15 = 750 top triangles. The merged top must have fewer than 750 /
    // 4 = 187.
    const std::size_t grid = 2u * (logo.width - 1) * (logo.height - 1);
    EXPECT_LT(topOf(readStl(readBytes(dir / "logo.stl"))).size(), grid / 4);

    // With --watertight, --optimise means this exact merging.
    ASSERT_EQ(runCli({"--no-cube", "--watertight", "--optimise", "logo.png", "-o", "opt.stl"}, dir.path()).exitCode, 0);
    // Byte equality shows --watertight with --optimise writes exactly the --max-error 0 file.
    EXPECT_EQ(readBytes(dir / "opt.stl"), readBytes(dir / "logo.stl"));
    expectWatertight("opt.stl", dir.path());
    // --info must predict the triangle count that the binary STL header holds.
    const CliRun info = runCli({"--info", "--no-cube", "--watertight", "--optimise", "logo.png"}, dir.path());
    EXPECT_EQ(checkField(info.out, "triangles"), std::to_string(stlBinaryCountField(readBytes(dir / "opt.stl"))))
        << info.out;
}

TEST(CliSimplify, TheTriangleBudgetHoldsForTheWholeFile)
{
    TempDir dir;
    const Picture& smooth = pictures()[0];
    // The "smooth" formula is sampled on a larger 60 by 45 grid.
    writeGrayPicture(dir / "in.png", 60, 45, smooth.gray);
    // The walls, ring and bottom: the full-grid solid beside its grid.
    const CliRun full = runCli({"--info", "--watertight", "in.png"}, dir.path());
    // Subtracts the full top's 2 * 59 * 44 = 5192 triangles, leaving the walls, ring and bottom.
    const long besideTop = std::strtol(checkField(full.out, "solid_triangles").c_str(), nullptr, 10) -
                           2 * 59 * 44;
    ASSERT_GT(besideTop, 0) << full.out;
    double previousError = INFINITY;
    // Each budget is the non-top part plus a top allowance. Larger budgets must not raise the
    // error, and previousError starts at infinity so the first run passes.
    for (const long topBudget : {400L, 1000L, 2500L}) {
        const std::string budget = std::to_string(besideTop + topBudget);
        SCOPED_TRACE(budget);
        const CliRun run = runCli({"--max-triangles", budget, "in.png", "-o", "out.stl"}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_LE(stlBinaryCountField(readBytes(dir / "out.stl")), std::stoul(budget));
        // The count must exceed 90% of the budget, with the fraction truncated by integer
        // division.
        EXPECT_GT(stlBinaryCountField(readBytes(dir / "out.stl")), std::stoul(budget) * 9 / 10);
        expectWatertight("out.stl", dir.path());
        const double error = errorInStatus(run.err + run.out);
        EXPECT_GE(error, 0.0);
        EXPECT_LE(error, previousError);
        previousError = error;
    }

    // Both: the bound that is reached first stops the refinement.
    ASSERT_EQ(runCli({"--max-error", "0.5", "in.png", "-o", "error.stl"}, dir.path()).exitCode, 0);
    ASSERT_EQ(runCli({"--max-error", "0.5", "--max-triangles", "1000000", "in.png", "-o", "both.stl"},
                     dir.path()).exitCode, 0);
    // Under a huge budget the error bound stops first, so the file equals the error-only one byte
    // for byte.
    EXPECT_EQ(readBytes(dir / "both.stl"), readBytes(dir / "error.stl"));
    const std::string tightBudget = std::to_string(besideTop + 700);
    const CliRun tight = runCli({"--max-error", "0", "--max-triangles", tightBudget, "in.png", "-o", "tight.stl"},
                                dir.path());
    ASSERT_EQ(tight.exitCode, 0) << tight.err;
    EXPECT_LE(stlBinaryCountField(readBytes(dir / "tight.stl")), std::stoul(tightBudget));
    // With a zero bound the budget stops first, so some error remains.
    EXPECT_GT(errorInStatus(tight.err + tight.out), 0.0);

    // --info tells the count the file will have.
    const CliRun info = runCli({"--info", "--max-error", "0.5", "in.png"}, dir.path());
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_EQ(checkField(info.out, "triangles"),
              std::to_string(stlBinaryCountField(readBytes(dir / "error.stl"))));
    EXPECT_NE(checkField(info.out, "stl_binary_kb"), "missing");

    // A budget the walls alone exceed is refused and the old file stays.
    writeBytes(dir / "old.stl", "old");
    // Twenty triangles cannot hold the walls. The run fails with exit 1 and leaves the old file as
    // it was.
    const CliRun small = runCli({"--max-triangles", "20", "in.png", "-o", "old.stl"}, dir.path());
    EXPECT_EQ(small.exitCode, 1);
    EXPECT_NE(small.err.find("budget of 20 triangles"), std::string::npos) << small.err;
    EXPECT_EQ(readBytes(dir / "old.stl"), "old");

    // The walls under a border that keeps only what the bound needs are
    // fewer than the full grid's, so with a bound a budget below the full
    // grid's walls is enough.
    const CliRun bounded = runCli({"--max-error", "0.5", "--max-triangles", "20", "in.png", "-o", "old.stl"},
                                  dir.path());
    EXPECT_EQ(bounded.exitCode, 1);
    // The refusal states how many triangles the walls alone need under the bound. Adding 150 must
    // stay below the full grid's non-top count and still fit.
    std::smatch need;
    ASSERT_TRUE(std::regex_search(bounded.err, need, std::regex(R"(alone need (\d+) triangles)")))
        << bounded.err;
    const long walls = std::stol(need[1].str());
    const std::string lean = std::to_string(walls + 150);
    ASSERT_LT(walls + 150, besideTop);
    const CliRun fits =
        runCli({"--max-error", "0.5", "--max-triangles", lean, "in.png", "-o", "lean.stl"}, dir.path());
    ASSERT_EQ(fits.exitCode, 0) << fits.err;
    EXPECT_LE(stlBinaryCountField(readBytes(dir / "lean.stl")), std::stoul(lean));
    // More than the walls' count means the top got triangles of its own.
    EXPECT_GT(stlBinaryCountField(readBytes(dir / "lean.stl")), static_cast<unsigned long>(walls));
    expectWatertight("lean.stl", dir.path());
}

TEST(CliSimplify, IgesIsRefused)
{
    TempDir dir;
    writeGrayPicture(dir / "in.png", 4, 4, [](int x, int y) { return static_cast<std::uint8_t>(x * y); });
    // IGES is chosen once by the .igs name and once by -f iges with a neutral name. Both must fail
    // with exit 2 and write nothing.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--max-error", "0.1", "in.png", "-o", "out.igs"},
          std::vector<std::string>{"--max-triangles", "100", "-f", "iges", "in.png", "-o", "out.x"}}) {
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("IGES does not hold"), std::string::npos) << run.err;
        EXPECT_EQ(listFolder(dir.path()), "in.png");
    }
}

}  // namespace
}  // namespace korvante::clitest
