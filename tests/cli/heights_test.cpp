// korvante-cli with inputs of more than 256 levels: 16-bit pictures keep
// every level in the file written, elevation grids with no-data cells give
// their holes and a solid the mesh check passes, and --z-scale gives the
// relief of the grid's true heights at the scale of the chosen width.
#include <gtest/gtest.h>

#include <tiff.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "image/load_picture.h"
#include "model_files.h"
#include "support/height_files.h"
#include "support/mesh_checks.h"

namespace korvante::clitest {
namespace {

using test::asciiGrid;
using test::encodePng16;
using test::encodeTiff;
using test::TiffFixture;
using test::TiffSamples;

// Copies the encoded bytes into a string for writeBytes, unchanged.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    writeBytes(path, std::string(bytes.begin(), bytes.end()));
}

// Each corner's z is stored as a float in a set, so the size counts distinct heights, and heights
// equal as floats count once.
std::set<float> distinctZ(const std::vector<StlTriangle>& triangles)
{
    std::set<float> z;
    for (const StlTriangle& t : triangles)
        for (const auto& corner : t)
            z.insert(static_cast<float>(corner[2]));
    return z;
}

// bytes encodes the input file when the test runs; levels is how many distinct heights its relief
// must have.
struct LevelsCase {
    const char* name;
    const char* file;
    std::function<std::vector<std::uint8_t>()> bytes;
    std::size_t levels;
};

class CliLevels : public ::testing::TestWithParam<LevelsCase> {};

// Every level of the input is a height of its own in the STL read back.
TEST_P(CliLevels, EveryLevelIsAHeightOfItsOwn)
{
    const LevelsCase& c = GetParam();
    TempDir dir;
    writeFile(dir / c.file, c.bytes());
    // --no-cube keeps the box out, so every z in the file is a level of the input, and -q silences
    // the status line.
    const CliRun run = runCli({"--no-cube", "-f", "stl-binary", c.file, "-o", "relief.stl", "-q"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(distinctZ(readStl(readBytes(dir / "relief.stl"))).size(), c.levels);
}

// value(i) for the i-th of 65,536 pixels, 256 x 256.
std::vector<std::uint16_t> ramp(const std::function<std::uint16_t(int)>& value)
{
    // Samples are indexed row by row, so i = y x 256 + x.
    std::vector<std::uint16_t> samples(65536);
    for (int i = 0; i < 65536; ++i)
        samples[static_cast<std::size_t>(i)] = value(i);
    return samples;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CliLevels,
    ::testing::Values(
        LevelsCase{"png16_every_level", "ramp.png",
                   [] { return encodePng16(256, 256, 1, ramp([](int i) { return static_cast<std::uint16_t>(i); })); },
                   65536},
        // Levels 300 apart: 219 of them, each its own height.
        LevelsCase{"png16_every_300th_level", "steps.png",
                   [] {
                       // Integer division floors to a multiple of 300: 0, 300, ..., 65400, since
                       // 65535 / 300 = 218, hence 219 levels.
                       return encodePng16(256, 256, 1, ramp([](int i) { return static_cast<std::uint16_t>(i / 300 * 300); }));
                   },
                   219},
        LevelsCase{"tiff16_every_level", "ramp.tif",
                   [] {
                       TiffFixture s;
                       s.width = 256;
                       s.height = 256;
                       s.bits = 16;
                       // 16 rows per strip store the 256 rows in 16 strips.
                       s.rowsPerStrip = 16;
                       std::vector<double> v(65536);
                       for (int i = 0; i < 65536; ++i)
                           v[static_cast<std::size_t>(i)] = i;
                       return encodeTiff(s, v);
                   },
                   65536},
        // The same ramp in 8 bits has the 256 levels an 8-bit file can hold.
        LevelsCase{"png8_ramp", "ramp8.png",
                   [] {
                       TempDir scratch;
                       test::writeGrayPicture(scratch / "r.png", 256, 256,
                                              [](int x, int y) { return static_cast<std::uint8_t>((y * 256 + x) >> 8); });
                       const std::string b = readBytes(scratch / "r.png");
                       // The 8-bit PNG is made by writeGrayPicture in a scratch folder and handed
                       // over as bytes like the other inputs.
                       return std::vector<std::uint8_t>(b.begin(), b.end());
                   },
                   256}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A 7 x 5 grid of heights 100 + 3x + 7y with no-data at a corner and in
// the middle: the cells around them are holes.
bool noDataAt(int x, int y) { return (x == 0 && y == 0) || (x == 3 && y == 2); }
double heightAt(int x, int y) { return 100.0 + 3.0 * x + 7.0 * y; }

struct GridCase {
    const char* name;
    const char* file;
    std::function<std::vector<std::uint8_t>()> bytes;
};

class CliGrids : public ::testing::TestWithParam<GridCase> {};

// A 7 x 5 32-bit float TIFF declaring -9999 as no-data, with a pixel scale of 10 by 10.
std::vector<std::uint8_t> floatTiffWithHoles(bool nanForNoData)
{
    TiffFixture s;
    s.width = 7;
    s.height = 5;
    s.bits = 32;
    s.samples = TiffSamples::Float;
    s.noData = "-9999";
    s.pixelScale = {10, 10, 0};
    std::vector<double> v;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            v.push_back(noDataAt(x, y) ? (nanForNoData && x == 0 ? kNaN : -9999.0) : heightAt(x, y));
    return encodeTiff(s, v);
}

std::vector<std::uint8_t> asciiGridWithHoles()
{
    std::vector<std::vector<std::string>> rows;
    for (int y = 0; y < 5; ++y) {
        rows.emplace_back();
        for (int x = 0; x < 7; ++x) {
            char text[32];
            // %g writes each height without trailing zeros, e.g. 100 + 3 + 7 = 110 as "110".
            std::snprintf(text, sizeof text, "%g", heightAt(x, y));
            rows.back().push_back(noDataAt(x, y) ? "-9999" : text);
        }
    }
    const std::string text =
        asciiGrid("ncols 7\nnrows 5\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n", rows);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A cell spans pixels (c, r) to (c + 1, r + 1) and exists only when all four have data: the corner
// hole removes 1 cell and the middle one 4, leaving 19 of 24.
bool cellPresent(int r, int c)
{
    return !noDataAt(c, r) && !noDataAt(c + 1, r) && !noDataAt(c, r + 1) && !noDataAt(c + 1, r + 1);
}

TEST_P(CliGrids, NoDataCellsAreHoles)
{
    const GridCase& c = GetParam();
    TempDir dir;
    writeFile(dir / c.file, c.bytes());
    const CliRun run = runCli({"--no-cube", "-f", "stl-ascii", c.file, "-o", "open.stl", "-q"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    int present = 0;
    for (int r = 0; r < 4; ++r)
        for (int cc = 0; cc < 6; ++cc)
            present += cellPresent(r, cc) ? 1 : 0;
    const std::vector<StlTriangle> triangles = readStl(readBytes(dir / "open.stl"));
    // --no-cube leaves only the relief's cells, two triangles each, so 19 cells give 38 triangles.
    EXPECT_EQ(triangles.size(), static_cast<std::size_t>(2 * present));
    // No triangle reaches a no-data cell's centre.
    const double pitchX = 50.0 / 6.0;
    const double pitchY = (50.0 * 5.0 / 7.0) / 4.0;
    for (const StlTriangle& t : triangles)
        for (const auto& corner : t) {
            const int x = static_cast<int>(std::lround(corner[0] / pitchX));
            // The first row of pixels lies at the largest y, so the row index counts down from 4.
            const int y = 4 - static_cast<int>(std::lround(corner[1] / pitchY));
            EXPECT_FALSE(noDataAt(x, y)) << x << "," << y;
        }
}

TEST_P(CliGrids, MakeAWatertightSolidTheCheckPasses)
{
    const GridCase& c = GetParam();
    TempDir dir;
    writeFile(dir / c.file, c.bytes());
    // This time the box is included, sealed by --watertight, and the file is then checked by
    // korvante-cli's own --check.
    const CliRun run = runCli({"--watertight", c.file, "-o", "solid.stl", "-q"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const CliRun check = runCli({"--check", "solid.stl"}, dir.path());
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
    EXPECT_EQ(checkField(check.out, "open_edges"), "0") << check.out;

    const Picture picture = loadPictureFile(dir / c.file);
    // The expected volume is computed from the same loaded input with default ReliefSettings, with
    // cellPresent marking the cells that exist; the tolerance is relative, 1e-5 of it.
    const double expected = testing::expectedSolidVolume(picture, ReliefSettings{}, cellPresent);
    EXPECT_NEAR(std::strtod(checkField(check.out, "volume").c_str(), nullptr), expected, 1e-5 * expected);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CliGrids,
                         ::testing::Values(GridCase{"float_tiff", "holes.tif", [] { return floatTiffWithHoles(false); }},
                                           GridCase{"float_tiff_nan", "nan.tif", [] { return floatTiffWithHoles(true); }},
                                           GridCase{"ascii_grid", "holes.asc", asciiGridWithHoles}),
                         [](const auto& info) { return std::string(info.param.name); });

// 11 columns of 10 m rising 5 m a column: 100 m wide, 50 m of relief.
std::string risingGrid()
{
    std::vector<std::vector<std::string>> rows(3);
    for (auto& row : rows)
        for (int x = 0; x < 11; ++x)
            row.push_back(std::to_string(200 + 5 * x));
    return asciiGrid("ncols 11\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\n", rows);
}

struct ZScaleCase {
    const char* name;
    std::vector<std::string> args;
    double depth;
    const char* scale;
};

class CliZScale : public ::testing::TestWithParam<ZScaleCase> {};

TEST_P(CliZScale, TheReliefHasTheExaggeratedTrueHeight)
{
    const ZScaleCase& c = GetParam();
    TempDir dir;
    writeBytes(dir / "rising.asc", risingGrid());
    std::vector<std::string> args{"--no-cube", "-f", "stl-binary", "rising.asc", "-o", "relief.stl"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = runCli(args, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The status line names the map scale after " at ", e.g. " at 1:1,000".
    EXPECT_NE(run.out.find(std::string(" at ") + c.scale), std::string::npos) << run.out;

    const std::set<float> z = distinctZ(readStl(readBytes(dir / "relief.stl")));
    ASSERT_FALSE(z.empty());
    // The span from lowest to highest z is the relief depth.
    EXPECT_NEAR(*z.rbegin() - *z.begin(), c.depth, 1e-5 * c.depth);

    std::vector<std::string> info{"--info", "rising.asc"};
    info.insert(info.end(), c.args.begin(), c.args.end());
    const CliRun shown = runCli(info, dir.path());
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_EQ(checkField(shown.out, "scale"), c.scale);
    // --info with the same options must show the same scale and depth, within 1e-4.
    EXPECT_NEAR(std::strtod(checkField(shown.out, "relief_depth").c_str(), nullptr), c.depth, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Grids, CliZScale,
    ::testing::Values(
        // 100 mm for 100 m: 1:1,000, 50 m of relief 50 mm, twice that.
        ZScaleCase{"twice", {"--width", "100", "--z-scale", "2"}, 100.0, "1:1,000"},
        ZScaleCase{"true", {"--width", "100", "--z-scale", "1"}, 50.0, "1:1,000"},
        // 200 mm for 100 m: 1:500, 100 mm of relief, halved.
        ZScaleCase{"halved_wider", {"--width", "200", "--z-scale", "0.5"}, 50.0, "1:500"},
        // Resampled to twice as many cells of half the size: the same ground,
        // the same scale and heights.
        ZScaleCase{"resampled", {"--width", "100", "--z-scale", "2", "--max-side", "21"}, 100.0,
                   "1:1,000"},
        // 4 inches for 100 m is 1:984; 50 m are 1.9685 inches.
        ZScaleCase{"inches", {"--unit", "inch", "--width", "4", "--z-scale", "1"}, 2.0, "1:984"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the grid's values are largest the relief is highest, unless
// --dark-low turns it over; a picture's dark pixels stand high as always.
TEST(CliGridOrientation, LargerValuesStandHigh)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        // lastColumnHigh says whether the 250 column, at x = 50, is the top of the relief.
        bool lastColumnHigh;
    };
    const Case cases[] = {{"default", {}, true},
                          {"dark_low", {"--dark-low"}, false},
                          {"prepared", {"--max-side", "21"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "rising.asc", risingGrid());
        std::vector<std::string> args{"--no-cube", "-f", "stl-ascii", "rising.asc", "-o", "relief.stl", "-q"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(runCli(args, dir.path()).exitCode, 0);
        const std::vector<StlTriangle> triangles = readStl(readBytes(dir / "relief.stl"));
        for (const StlTriangle& t : triangles)
            for (const auto& corner : t)
                if (std::abs(corner[0] - 50.0) < 1e-3) {
                    EXPECT_NEAR(corner[2], c.lastColumnHigh ? 3.0 : 0.0, 1e-3);
                }
    }
}

TEST(CliZScaleRefusals, SayWhy)
{
    struct Case {
        const char* name;
        const char* input;
        std::vector<std::string> args;
        int exitCode;
        const char* words;
    };
    // Exit 2 marks options that cannot go together or are out of range; exit 1 marks a refusal
    // that depends on the input.
    const Case cases[] = {
        {"picture", "photo.png", {"--z-scale", "2"}, 1, "true scale needs an elevation grid"},
        {"float_tiff_without_scale", "plain.tif", {"--z-scale", "2"}, 1, "true scale needs an elevation grid"},
        {"with_depth", "rising.asc", {"--z-scale", "2", "--depth", "4"}, 2, "--depth or --z-scale, not both"},
        {"zero", "rising.asc", {"--z-scale", "0"}, 2, "--z-scale must be between 0.01 and 1000"},
        // 50 mm for 100 m: 50 m of relief are 25 mm, 1250 mm fifty times.
        {"too_deep", "rising.asc", {"--z-scale", "50"}, 1, "the relief depth would be 1250 mm, outside 0.01..1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeBytes(dir / "rising.asc", risingGrid());
        // Every input exists in each case, so a refusal never comes from a missing file; plain.tif
        // is a float TIFF with no pixel scale.
        test::writeGrayPicture(dir / "photo.png", 4, 4, [](int x, int y) { return static_cast<std::uint8_t>(x * 40 + y); });
        TiffFixture plain;
        plain.width = 2;
        plain.height = 2;
        plain.bits = 32;
        plain.samples = TiffSamples::Float;
        writeFile(dir / "plain.tif", encodeTiff(plain, {1, 2, 3, 4}));
        std::vector<std::string> args{c.input, "-o", "out.stl"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
        // Only input-dependent refusals are tied to a file, so only they must name its absolute
        // path.
        if (c.exitCode == 1) {
            EXPECT_NE(run.err.find(dir / c.input), std::string::npos) << run.err;
        }
    }
}

TEST(CliHeightsInfo, ShowsLevelsStepAndTheGrid)
{
    TempDir dir;
    // Values span 1000 to 41000, a range of 40000, so a depth of 4 gives 4 / 40000 = 0.0001 per
    // level.
    std::vector<std::uint16_t> samples = {1000, 2000, 41000, 3000};
    writeFile(dir / "wide.png", encodePng16(2, 2, 1, samples));
    writeBytes(dir / "rising.asc", risingGrid());
    // 8-bit values 10, 110, 110 and 210 span 200 levels, so 4 / 200 = 0.02.
    test::writeGrayPicture(dir / "narrow.png", 2, 2, [](int x, int y) { return static_cast<std::uint8_t>(10 + 100 * (x + y)); });

    const CliRun wide = runCli({"--info", "--depth", "4", "wide.png"}, dir.path());
    ASSERT_EQ(wide.exitCode, 0) << wide.err;
    EXPECT_EQ(checkField(wide.out, "levels"), "65536");
    EXPECT_EQ(checkField(wide.out, "height_step"), "0.0001");  // 4 / 40000
    // A picture has no elevations, which --info reports as missing.
    EXPECT_EQ(checkField(wide.out, "elevation_min"), "missing");

    const CliRun narrow = runCli({"--info", "--depth", "4", "narrow.png"}, dir.path());
    ASSERT_EQ(narrow.exitCode, 0) << narrow.err;
    EXPECT_EQ(checkField(narrow.out, "levels"), "256");
    EXPECT_EQ(checkField(narrow.out, "height_step"), "0.02");  // 4 / 200
    // The lines an 8-bit picture always had come first, as before.
    EXPECT_EQ(narrow.out.rfind("width: 2\nheight: 2\n", 0), 0u) << narrow.out;
    // obj_kb is one of the older lines, so it must come before the newer levels line.
    EXPECT_LT(narrow.out.find("\nobj_kb:"), narrow.out.find("\nlevels:"));

    const CliRun grid = runCli({"--info", "--width", "100", "rising.asc"}, dir.path());
    ASSERT_EQ(grid.exitCode, 0) << grid.err;
    EXPECT_EQ(checkField(grid.out, "levels"), "65536");
    EXPECT_EQ(checkField(grid.out, "elevation_min"), "200");
    EXPECT_EQ(checkField(grid.out, "elevation_max"), "250");
    // 250 - 200 = 50 m spread over 65,535 steps gives 50 / 65535 = 0.000762951.
    EXPECT_EQ(checkField(grid.out, "elevation_step"), "0.000762951");  // 50 m over 65535 steps
    EXPECT_EQ(checkField(grid.out, "no_data_cells"), "0");
    EXPECT_EQ(checkField(grid.out, "cell_size"), "10");
    EXPECT_EQ(checkField(grid.out, "scale"), "1:1,000");
    // Without --depth or --z-scale the relief depth shown is 3.0000, although the grid spans 50 m.
    EXPECT_EQ(checkField(grid.out, "relief_depth"), "3.0000");
}

}  // namespace
}  // namespace korvante::clitest
