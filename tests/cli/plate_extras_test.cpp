// korvante-cli --lithophane with --round-corners, --stand, --hanger and
// --band: each, alone and together, is one closed solid in every mesh
// format that a slicer takes as one part; the rounded, standing and hanging
// panels have the volume and extent worked out here from their outlines;
// the hole is open; what a plate cannot hold is refused with the reason; and
// the values that change nothing leave the file as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "model_files.h"
#include "support/mesh_checks.h"

namespace korvante::clitest {
namespace {

using testing::Position;

// kColumns and kRows are the picture's size in pixels; with the plate 40 wide, kHeight is 40 * 4 /
// 9, about 17.78.
constexpr int kColumns = 9;
constexpr int kRows = 4;
constexpr double kWidth = 40.0;  // a column every 5, three of them under the tab
constexpr double kHeight = kWidth * kRows / kColumns;  // the picture's aspect kept
// Must match the --thickest value plateArgs passes, since the slab volumes below are worked out
// from it.
constexpr double kThickest = 2.5;

// Pixels where x + 2y is a multiple of 3 are black, the rest 200, e.g. (0, 0) black, (1, 0) 200,
// (1, 1) black, so every row and column holds both shades.
std::uint8_t stripes(int x, int y) { return static_cast<std::uint8_t>((x + 2 * y) % 3 == 0 ? 0 : 200); }
// All black, the plate's thickest everywhere, which makes the picture area as thick as its frame.
std::uint8_t black(int, int) { return 0; }

// The extra options go before the picture's name; callers append the format and output after it.
std::vector<std::string> plateArgs(const std::vector<std::string>& extra)
{
    std::vector<std::string> args = {"--lithophane", "--width", "40", "--thinnest", "0.6", "--thickest", "2.5"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back("p.png");
    return args;
}

void writePicture(const TempDir& dir, std::uint8_t (*gray)(int, int))
{
    writeGrayPicture(dir / "p.png", kColumns, kRows, gray);
}

// Starts inverted so the first point sets both corners; an empty soup leaves it inverted and its
// extents fail the checks below.
struct Box {
    Position low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                 std::numeric_limits<double>::max()};
    Position high{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                  -std::numeric_limits<double>::max()};
};

Box boxOf(const std::vector<StlTriangle>& soup)
{
    Box box;
    for (const StlTriangle& t : soup)
        for (const auto& p : t)
            for (int i = 0; i < 3; ++i) {
                box.low[i] = std::min(box.low[i], p[i]);
                box.high[i] = std::max(box.high[i], p[i]);
            }
    return box;
}

// How many triangles the line along z through (x, y) crosses: 0 where it
// misses the solid, 2 where it goes through a plate of it.
int crossings(const std::vector<StlTriangle>& soup, double x, double y)
{
    int n = 0;
    for (const StlTriangle& t : soup) {
        double sign[3];
        for (int i = 0; i < 3; ++i) {
            const auto& a = t[i];
            const auto& b = t[(i + 1) % 3];
            sign[i] = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        }
        if ((sign[0] > 0 && sign[1] > 0 && sign[2] > 0) || (sign[0] < 0 && sign[1] < 0 && sign[2] < 0))
            ++n;
    }
    return n;
}

// A missing volume field reads as "missing", which strtod turns into 0, so it fails the comparison
// instead of throwing.
double volumeOf(const std::string& folder, const std::string& file)
{
    const CliRun check = runCli({"--check", file}, folder);
    return std::strtod(checkField(check.out, "volume").c_str(), nullptr);
}

struct Extra {
    const char* name;
    std::vector<std::string> args;
};

// Built once and shared by the mesh-format test and the slicer test, so both cover the same
// combinations.
const std::vector<Extra>& extras()
{
    static const std::vector<Extra> list = {
        {"round corners", {"--round-corners", "3"}},
        {"round corners to the band", {"--frame-width", "4", "--band", "2", "--round-corners", "2"}},
        {"stand", {"--stand"}},
        {"stand without frame", {"--stand", "--frame-width", "0"}},
        {"stand under a thin frame", {"--stand", "--frame-thickness", "0.4"}},
        {"hanger", {"--hanger"}},
        {"everything", {"--round-corners", "2", "--stand", "--hanger", "--band", "5"}},
        {"band on a cylinder", {"--shape", "cylinder", "--band", "6"}},
        {"band on a cylinder without frame", {"--shape", "cylinder", "--frame-width", "0", "--band", "4"}},
        {"band on an arc", {"--shape", "arc", "--angle", "150", "--band", "5"}},
        {"band on a flat panel", {"--band", "7"}},
    };
    return list;
}

TEST(CliPlateExtras, EachExtraIsOneClosedSolidInEveryMeshFormat)
{
    // Each format is paired with a file name carrying its extension.
    const char* formats[][2] = {{"stl-binary", "x.stl"}, {"3mf", "x.3mf"}, {"obj", "x.obj"}};
    for (const Extra& extra : extras())
        for (const auto& [format, file] : formats) {
            SCOPED_TRACE(std::string(extra.name) + " / " + format);
            TempDir dir;
        writePicture(dir, stripes);
            std::vector<std::string> args = plateArgs(extra.args);
            args.insert(args.end(), {"-f", format, "-o", file});
            const CliRun run = runCli(args, dir.path());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const CliRun check = runCli({"--check", file}, dir.path());
            EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
            EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
            EXPECT_EQ(checkField(check.out, "flipped_edges"), "0") << check.out;
            EXPECT_EQ(checkField(check.out, "shells"), "1") << check.out;
            EXPECT_GT(std::strtod(checkField(check.out, "volume").c_str(), nullptr), 0.0) << check.out;
            // Only the binary STL is read back here, since readStl reads STL and not 3MF or OBJ.
            if (std::string(format) != "stl-binary")
                continue;
            // A second opinion independent of --check: every edge shared by exactly two triangles,
            // no triangle of zero area, one connected shell.
            const auto report = testing::inspectSoup(readStl(readBytes(dir / file)));
            EXPECT_EQ(report.unmatchedEdges, 0u);
            EXPECT_EQ(report.repeatedEdges, 0u);
            EXPECT_EQ(report.degenerate, 0u);
            EXPECT_EQ(report.shells, 1u);
            // admesh must find one part and need no repair: any edge it fixes or facet it adds,
            // removes or finds degenerate means the file was not already closed.
            const std::string admesh = runProgram({"admesh", dir / file}, dir.path()).out;
            EXPECT_EQ(admeshField(admesh, "Number of parts"), "1") << admesh;
            EXPECT_EQ(admeshField(admesh, "Edges fixed"), "0") << admesh;
            EXPECT_EQ(admeshField(admesh, "Facets added"), "0") << admesh;
            EXPECT_EQ(admeshField(admesh, "Facets removed"), "0") << admesh;
            EXPECT_EQ(admeshField(admesh, "Degenerate facets"), "0") << admesh;
        }
}

TEST(CliPlateExtras, ASlicerTakesEachExtraAsOneManifoldPart)
{
    // command -v exits non-zero when prusa-slicer is not on PATH, and the test is then skipped
    // rather than failed.
    if (std::system("command -v prusa-slicer >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "prusa-slicer is not installed";
    for (const Extra& extra : extras())
        for (const char* file : {"x.stl", "x.3mf"}) {
            SCOPED_TRACE(std::string(extra.name) + " / " + file);
            TempDir dir;
        writePicture(dir, stripes);
            std::vector<std::string> args = plateArgs(extra.args);
            // No -f, so the format follows each output name's extension.
            args.insert(args.end(), {"-q", "-o", file});
            ASSERT_EQ(runCli(args, dir.path()).exitCode, 0);
            const std::string info = runProgram({"prusa-slicer", "--info", dir / file}, dir.path()).out;
            EXPECT_NE(info.find("manifold = yes"), std::string::npos) << info;
            // The trailing newline makes a part count such as 10 fail to match.
            EXPECT_NE(info.find("number_of_parts =  1\n"), std::string::npos) << info;
        }
}

// A black picture as thick as its frame makes the panel a slab, whose
// volume is its outline's area times the thickness: the rectangle less
// r^2 - pi r^2 / 4 at each rounded corner, with the foot's block and the
// tab (a half square and a half disc of 6 round a hole of 2.5) added. The
// arcs are polygons, which the tolerance allows for: a hundredth of a
// corner's cut-off, of the tab's half disc and of the hole.
TEST(CliPlateExtras, ASlabsVolumeAndExtentFollowItsOutline)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        double frame;
        double band;
        double radius;
        int roundedCorners;
        bool stand;
        bool hanger;
    };
    const std::vector<Case> cases = {
        {"square", {}, 3.0, 3.0, 0.0, 0, false, false},
        {"rounded", {"--round-corners", "2.5"}, 3.0, 3.0, 2.5, 4, false, false},
        {"rounded as wide as the frame", {"--frame-width", "4", "--round-corners", "4"}, 4.0, 4.0, 4.0, 4, false,
         false},
        {"rounded to a band", {"--frame-width", "4", "--band", "2", "--round-corners", "2"}, 4.0, 2.0, 2.0, 4,
         false, false},
        {"standing", {"--stand"}, 3.0, 3.0, 0.0, 0, true, false},
        {"standing with upper corners rounded", {"--stand", "--round-corners", "3"}, 3.0, 3.0, 3.0, 2, true,
         false},
        {"hanging", {"--hanger"}, 3.0, 3.0, 0.0, 0, false, true},
        {"everything", {"--hanger", "--stand", "--round-corners", "2", "--band", "6"}, 3.0, 6.0, 2.0, 2, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writePicture(dir, black);
        std::vector<std::string> args = plateArgs(c.args);
        args.insert(args.end(), {"-o", "s.stl"});
        ASSERT_EQ(runCli(args, dir.path()).exitCode, 0);
        const std::vector<StlTriangle> soup = readStl(readBytes(dir / "s.stl"));
        const Box box = boxOf(soup);

        // The frame widens each side and the band heightens top and bottom; in the square case 40
        // + 6 = 46 by 17.78 + 6 = 23.78, a volume of about 2734.4.
        const double panelWidth = kWidth + 2.0 * c.frame;
        const double panelHeight = kHeight + 2.0 * c.band;
        // The area between a square of side r and its quarter disc; for r = 2.5 it is 6.25 * (1 -
        // pi/4), about 1.341, so four corners take about 5.37.
        const double cutOff = c.radius * c.radius * (1.0 - std::numbers::pi / 4.0);
        double volume = kThickest * (panelWidth * panelHeight - c.roundedCorners * cutOff);
        // One percent of each polygonised arc's area times the thickness, plus one millionth of
        // the volume for rounding in the file.
        double tolerance = 0.01 * c.roundedCorners * cutOff * kThickest + 1e-6 * volume;
        // The foot: 3/10 of the panel's height deep, 1/10 of it high, but
        // at least 3 and 1 times the plate's thickness, centred on it.
        const double footDepth = std::max(0.3 * panelHeight, 3.0 * kThickest);
        // Here the minimum often wins: a panel 23.78 high gives 0.3 * 23.78 = 7.13 < 7.5 and 0.1 *
        // 23.78 = 2.38 < 2.5, so the foot is 7.5 deep and 2.5 high.
        const double footHeight = std::max(0.1 * panelHeight, kThickest);
        if (c.stand)
            volume += panelWidth * footDepth * footHeight;
        const double a = 6.0;
        const double hole = 2.5;
        if (c.hanger) {
            // A 12 by 6 rectangle (2a * a = 72) plus a half disc of radius 6 (about 56.55) less
            // the hole of radius 2.5 (about 19.63): about 108.9, times 2.5 about 272.3.
            volume += kThickest * (2.0 * a * a + std::numbers::pi * a * a / 2.0 - std::numbers::pi * hole * hole);
            tolerance += 0.01 * kThickest * std::numbers::pi * (a * a / 2.0 + hole * hole);
        }
        EXPECT_NEAR(volumeOf(dir.path(), "s.stl"), volume, tolerance);

        EXPECT_NEAR(box.high[0] - box.low[0], panelWidth, 1e-4);
        // The foot hangs below y = 0 by its height; the tab adds 6 of rectangle and 6 of half disc
        // above the panel.
        EXPECT_NEAR(box.low[1], c.stand ? -footHeight : 0.0, 1e-4);
        EXPECT_NEAR(box.high[1], panelHeight + (c.hanger ? 2.0 * a : 0.0), 1e-4);
        // The foot is centred on the plate in z: for 7.5 deep, from 1.25 - 3.75 = -2.5 to 5.
        EXPECT_NEAR(box.low[2], c.stand ? kThickest / 2.0 - footDepth / 2.0 : 0.0, 1e-4);
        EXPECT_NEAR(box.high[2], c.stand ? kThickest / 2.0 + footDepth / 2.0 : kThickest, 1e-4);

        // Through the hole's middle nothing; through the tab beside it, its
        // back and front; beyond the top of the tab nothing.
        const double middle = panelWidth / 2.0;
        // The hole's centre sits on the tab rectangle's top edge, the centre of the half disc, a
        // above the panel.
        const double holeCentre = panelHeight + a;
        if (c.hanger) {
            EXPECT_EQ(crossings(soup, middle + 0.1, holeCentre + 0.1), 0);
            // (a + hole) / 2 = 4.25 from the centre lies between the hole's radius 2.5 and the
            // tab's 6, through solid tab.
            EXPECT_EQ(crossings(soup, middle + 0.1, holeCentre + (a + hole) / 2.0), 2);
            EXPECT_EQ(crossings(soup, middle + (a + hole) / 2.0, holeCentre - 0.1), 2);
        }
        // Half a unit above the tab's top; also holds without a hanger, where it is further above
        // the panel.
        EXPECT_EQ(crossings(soup, middle + 0.1, holeCentre + a + 0.5), 0);
        // A rounded corner leaves its very corner out, a square one keeps it.
        EXPECT_EQ(crossings(soup, 0.05 + box.low[0], panelHeight - 0.05),
                  c.radius > 0.0 ? 0 : 2);
    }
}

// A cylinder's bands hold the lamp's fittings: --band sets their height
// apart from --frame-width, and they are plain, every vertex below the
// picture on the back's circle or the frame's thickness above it.
TEST(CliPlateExtras, ACylindersBandsArePlainAndAsHighAsAsked)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        double band;
        double thickness;
    };
    const std::vector<Case> cases = {
        {"band", {"--band", "6"}, 6.0, kThickest},
        {"band without frame width", {"--frame-width", "0", "--band", "4"}, 4.0, kThickest},
        {"band of a thin frame", {"--band", "3.5", "--frame-width", "9", "--frame-thickness", "0.4"}, 3.5, 0.4},
        {"frame width alone", {"--frame-width", "5"}, 5.0, kThickest},
    };
    // The picture's 40 wraps the circumference, a radius of about 6.366.
    const double radius = kWidth / (2.0 * std::numbers::pi);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writePicture(dir, stripes);
        std::vector<std::string> args = plateArgs(c.args);
        args.insert(args.end(), {"--shape", "cylinder", "-o", "c.stl"});
        ASSERT_EQ(runCli(args, dir.path()).exitCode, 0);
        const std::vector<StlTriangle> soup = readStl(readBytes(dir / "c.stl"));
        const Box box = boxOf(soup);
        EXPECT_NEAR(box.low[2], 0.0, 1e-5);
        EXPECT_NEAR(box.high[2], kHeight + 2.0 * c.band, 1e-4);
        int below = 0;
        for (const StlTriangle& t : soup)
            for (const auto& p : t) {
                // Vertices within the picture's height are skipped; every other vertex belongs to
                // a band and must lie on the back's circle or the frame's thickness outside it.
                if (p[2] >= c.band - 1e-4 && p[2] <= kHeight + c.band + 1e-4)
                    continue;
                ++below;
                const double rho = std::hypot(p[0], p[1]);
                EXPECT_TRUE(std::abs(rho - radius) < 1e-4 || std::abs(rho - radius - c.thickness) < 1e-4)
                    << "a band's vertex at radius " << rho;
            }
        // At least one vertex must lie in a band, so an empty band cannot pass unnoticed.
        EXPECT_GT(below, 0);
    }
}

// Values that add nothing write the very file written without them.
TEST(CliPlateExtras, ValuesThatAddNothingLeaveTheFileAsItWas)
{
    struct Case {
        std::vector<std::string> plain;
        std::vector<std::string> same;
    };
    // A band of 3 equals the default frame width, and each other pair sets the band equal to the
    // frame width, in either order.
    const std::vector<Case> cases = {
        {{}, {"--round-corners", "0"}},
        {{}, {"--band", "3"}},
        {{"--frame-width", "5"}, {"--frame-width", "5", "--band", "5"}},
        {{"--shape", "cylinder", "--frame-width", "2"}, {"--shape", "cylinder", "--band", "2", "--frame-width", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.same[1]);
        TempDir dir;
        writePicture(dir, stripes);
        std::vector<std::string> plain = plateArgs(c.plain);
        plain.insert(plain.end(), {"-o", "plain.stl"});
        ASSERT_EQ(runCli(plain, dir.path()).exitCode, 0);
        std::vector<std::string> same = plateArgs(c.same);
        same.insert(same.end(), {"-o", "same.stl"});
        ASSERT_EQ(runCli(same, dir.path()).exitCode, 0);
        // Byte-equal files, so even a reordering of the same triangles would fail.
        EXPECT_EQ(readBytes(dir / "same.stl"), readBytes(dir / "plain.stl"));
    }
}

TEST(CliPlateExtras, WhatThePlateCannotHoldIsAUsageError)
{
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"--round-corners", "3.5"}, "--round-corners must be at most 3, the frame's width (--frame-width), not 3.5"},
        {{"--band", "2", "--round-corners", "2.5"},
         "--round-corners must be at most 2, the frame's band height (--band), not 2.5"},
        {{"--frame-width", "0", "--round-corners", "1"},
         "--round-corners rounds the frame's corners; give --frame-width above 0"},
        {{"--shape", "arc", "--round-corners", "1"}, "--round-corners is for a flat panel, not with --shape arc"},
        {{"--shape", "cylinder", "--round-corners", "1"},
         "--round-corners is for a flat panel, not with --shape cylinder"},
        {{"--shape", "arc", "--stand"}, "--stand is for a flat panel, not with --shape arc"},
        {{"--shape", "cylinder", "--stand"}, "--stand is for a flat panel, not with --shape cylinder"},
        {{"--shape", "arc", "--hanger"}, "--hanger is for a flat panel, not with --shape arc"},
        {{"--shape", "cylinder", "--inside", "--hanger"}, "--hanger is for a flat panel, not with --shape cylinder"},
        {{"--frame-width", "0", "--hanger"}, "--hanger's tab stands on the frame; give --frame-width above 0"},
        {{"--frame-width", "0", "--band", "3"},
         "--band sets the height of the frame above and below the picture; give --frame-width above 0"},
        {{"--shape", "arc", "--frame-width", "0", "--band", "3"},
         "--band sets the height of the frame above and below the picture; give --frame-width above 0"},
        {{"--band", "0"}, "--band must be between 0.01 and 1000, not 0"},
        {{"--round-corners", "-1"}, "--round-corners must be between 0 and 1000, not -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TempDir dir;
        writePicture(dir, stripes);
        std::vector<std::string> args = plateArgs(c.args);
        args.insert(args.end(), {"-o", "p.stl"});
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // A refused plate writes nothing: the folder holds only the picture.
        EXPECT_EQ(listFolder(dir.path()), "p.png");
    }
    // plateArgs is not used here because it always adds --lithophane.
    for (const char* option : {"--stand", "--hanger"}) {
        TempDir dir;
        writePicture(dir, stripes);
        const CliRun run = runCli({option, "p.png", "-o", "p.stl"}, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(std::string(option) + " shapes a lithophane; add --lithophane"), std::string::npos)
            << run.err;
    }
}

// --info tells the extras as a save makes them, and its size takes in the
// foot and the tab.
TEST(CliPlateExtras, InfoTellsTheExtrasAndTheSizeTheyMake)
{
    TempDir dir;
        writePicture(dir, stripes);
    // A band of 8 makes the panel 17.78 + 16 = 33.78 high, so the foot's share, 10.13 deep and
    // 3.38 high, exceeds its minimum of 7.5 and 2.5.
    const std::vector<std::string> extra = {"--round-corners", "2", "--stand", "--hanger", "--band", "8"};
    std::vector<std::string> info = plateArgs(extra);
    info.push_back("--info");
    const CliRun run = runCli(info, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> save = plateArgs(extra);
    save.insert(save.end(), {"-o", "p.stl"});
    ASSERT_EQ(runCli(save, dir.path()).exitCode, 0);
    const Box box = boxOf(readStl(readBytes(dir / "p.stl")));

    // Tall enough for the foot's share of it, not its least size.
    const double panelHeight = kHeight + 16.0;
    // A missing field parses as 0, which the checks below then reject.
    auto field = [&](const char* name) { return std::strtod(checkField(run.out, name).c_str(), nullptr); };
    EXPECT_NEAR(field("band"), 8.0, 1e-4) << run.out;
    EXPECT_NEAR(field("corner_radius"), 2.0, 1e-4) << run.out;
    EXPECT_NEAR(field("stand_depth"), 0.3 * panelHeight, 1e-4) << run.out;
    EXPECT_NEAR(field("stand_height"), 0.1 * panelHeight, 1e-4) << run.out;
    // The hole is reported as its diameter, twice the 2.5 radius used in the volume test.
    EXPECT_NEAR(field("hanger_hole"), 5.0, 1e-4) << run.out;
    // Info's size must equal the saved mesh's extent, so it reckons the foot and tab as the save
    // does.
    EXPECT_NEAR(field("size_y"), box.high[1] - box.low[1], 1e-4) << run.out;
    EXPECT_NEAR(field("size_z"), box.high[2] - box.low[2], 1e-4) << run.out;

    std::vector<std::string> plain = plateArgs({});
    plain.push_back("--info");
    const CliRun none = runCli(plain, dir.path());
    for (const char* name : {"corner_radius", "stand_depth", "stand_height", "hanger_hole"})
        EXPECT_EQ(checkField(none.out, name), "0.0000") << none.out;
    EXPECT_EQ(checkField(none.out, "band"), "3.0000") << none.out;

    // The nail's hole keeps its size in millimetres whatever the unit.
    std::vector<std::string> inch = plateArgs({"--hanger", "--unit", "inch", "--width", "4", "--frame-width", "0.3"});
    inch.push_back("--info");
    const CliRun inches = runCli(inch, dir.path());
    // 5 millimetres read in inches, about 0.19685, while width and frame are given in inches.
    EXPECT_NEAR(std::strtod(checkField(inches.out, "hanger_hole").c_str(), nullptr), 5.0 / 25.4, 1e-4)
        << inches.out;
}

}  // namespace
}  // namespace korvante::clitest
