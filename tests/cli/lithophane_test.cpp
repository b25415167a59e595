// korvante-cli --lithophane: every shape, light mapping, frame and mesh
// format gives one closed solid whose pixel centres stand where the plate's
// geometry and the mapping put them, read back from the files; a flat
// plate's volume is the one worked out here from the picture; the picture
// reads the right way round from the viewer's side; IGES refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "lithophane_cases.h"
#include "model_files.h"
#include "support/mesh_checks.h"

namespace korvante::clitest {
namespace {

using testing::Position;

constexpr int kColumns = 4;
constexpr int kRows = 3;
constexpr double kWidth = 40.0;
constexpr double kHeight = kWidth * kRows / kColumns;  // the picture's aspect kept
constexpr double kThinnest = 0.6;
constexpr double kThickest = 2.5;

// Black and white on the edge, so the frame meets pixels as thick as itself.
std::uint8_t grayAt(int x, int y)
{
    static const std::uint8_t grays[kRows][kColumns] = {
        {0, 60, 255, 120}, {200, 30, 90, 255}, {0, 170, 10, 220}};
    return grays[y][x];
}

const std::vector<Shape>& shapes() { return lithophaneShapes(); }

const std::vector<Light>& lights() { return lithophaneLights(); }

double expectedThickness(std::uint8_t gray, const Light& light)
{
    return clitest::expectedThickness(gray, light, kThinnest, kThickest);
}

// Where the pixel centre (x, y) lies on a plate with frame width f: along
// the back its column keeps the distance it has in the picture (the whole
// circumference of a cylinder, the arc's angle spanning picture and frame),
// and the thickness stands along the normal.
Position expectedPixel(const Shape& shape, double f, int x, int y, double thickness)
{
    const double t = f + kHeight * (kRows - 1 - y) / (kRows - 1);
    const double s = x * kWidth / (shape.wraps ? kColumns : kColumns - 1);
    if (!shape.curved)
        return {f + s, t, thickness};
    const double span = shape.wraps ? kWidth : kWidth + 2.0 * f;
    const double radius = span / (shape.degrees * std::numbers::pi / 180.0);
    const double turn = (s - kWidth / 2.0) / radius;
    const double theta = -std::numbers::pi / 2.0 + (shape.inside ? -turn : turn);
    const double rho = radius + (shape.inside ? -thickness : thickness);
    return {rho * std::cos(theta), rho * std::sin(theta), t};
}

std::vector<Position> corners(const std::vector<StlTriangle>& soup)
{
    std::vector<Position> points;
    for (const StlTriangle& t : soup)
        points.insert(points.end(), t.begin(), t.end());
    return points;
}

// Each coordinate within a share of its size, or an absolute tolerance
// near zero.
bool near(const Position& a, const Position& b, double relative)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > std::max(1e-5, relative * std::abs(b[i])))
            return false;
    return true;
}

// The volume of a flat plate: over each cell the prisms of its two triangles
// (split from top left to bottom right), and the frame's ring at its height.
double flatVolume(const Light& light, double f, double frameThickness)
{
    const double cellArea = kWidth / (kColumns - 1) * kHeight / (kRows - 1);
    double volume = 0.0;
    for (int y = 0; y + 1 < kRows; ++y)
        for (int x = 0; x + 1 < kColumns; ++x) {
            const double a = expectedThickness(grayAt(x, y), light);
            const double b = expectedThickness(grayAt(x + 1, y), light);
            const double c = expectedThickness(grayAt(x + 1, y + 1), light);
            const double d = expectedThickness(grayAt(x, y + 1), light);
            volume += cellArea * (2.0 * a + b + 2.0 * c + d) / 6.0;
        }
    const double ring = (kWidth + 2.0 * f) * (kHeight + 2.0 * f) - kWidth * kHeight;
    return volume + ring * frameThickness;
}

std::vector<std::string> plateArgs(const std::string& input)
{
    return {"--lithophane", "--width", "40", "--thinnest", "0.6", "--thickest", "2.5", input};
}

TEST(CliLithophane, EveryShapeLightFrameAndFormatIsOneClosedSolidWithItsThicknessAtEachPixel)
{
    struct Format {
        const char* name;
        const char* file;
        // Relative: STL ASCII keeps four significant digits, the others a
        // float's; a bent plate's volume is a small difference of large
        // terms and loses more of them.
        double volumeTolerance;
        double positionTolerance;
    };
    const Format formats[] = {{"stl-binary", "plate.stl", 1e-5, 1e-6},
                              {"stl-ascii", "plate.stl", 5e-3, 5e-4},
                              {"3mf", "plate.3mf", 1e-5, 1e-6},
                              {"obj", "plate.obj", 1e-5, 1e-6}};
    for (const Shape& shape : shapes())
        for (const Light& light : lights())
            for (const double frame : {0.0, 2.5}) {
                TempDir dir;
                writeGrayPicture(dir / "p.png", kColumns, kRows, grayAt);
                double binaryVolume = 0.0;
                for (const Format& format : formats) {
                    SCOPED_TRACE(std::string(shape.name) + " / " + light.name + " / frame " +
                                 std::to_string(frame) + " / " + format.name);
                    std::vector<std::string> args = plateArgs("p.png");
                    args.insert(args.end(), shape.args.begin(), shape.args.end());
                    args.insert(args.end(), light.args.begin(), light.args.end());
                    args.insert(args.end(), {"--frame-width", std::to_string(frame), "-f",
                                             format.name, "-o", format.file});
                    const CliRun run = runCli(args, dir.path());
                    ASSERT_EQ(run.exitCode, 0) << run.err;
                    EXPECT_NE(run.out.find("as a lithophane"), std::string::npos) << run.out;

                    const CliRun check = runCli({"--check", format.file}, dir.path());
                    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
                    EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
                    EXPECT_EQ(checkField(check.out, "shells"), "1") << check.out;
                    const double volume = std::strtod(checkField(check.out, "volume").c_str(), nullptr);
                    if (format.name == std::string("stl-binary"))
                        binaryVolume = volume;
                    if (!shape.curved)
                        EXPECT_NEAR(volume, flatVolume(light, frame, kThickest),
                                    format.volumeTolerance * volume);
                    else
                        EXPECT_NEAR(volume, binaryVolume, format.volumeTolerance * binaryVolume);

                    const std::string bytes = readBytes(dir / format.file);
                    std::vector<Position> points;
                    if (format.name == std::string("obj"))
                        points = objVertices(bytes);
                    else if (format.file == std::string("plate.stl"))
                        points = corners(readStl(bytes));
                    else
                        continue;  // 3MF: the check above read it
                    for (int y = 0; y < kRows; ++y)
                        for (int x = 0; x < kColumns; ++x) {
                            const Position want = expectedPixel(
                                shape, frame, x, y, expectedThickness(grayAt(x, y), light));
                            EXPECT_TRUE(std::any_of(points.begin(), points.end(), [&](const Position& p) {
                                return near(p, want, format.positionTolerance);
                            })) << "no vertex at pixel (" << x << ", " << y << ")";
                        }
                    if (format.name == std::string("obj"))
                        continue;

                    // STL read here as well, and by admesh.
                    const auto soup = readStl(bytes);
                    const auto report = testing::inspectSoup(soup);
                    EXPECT_EQ(report.unmatchedEdges, 0u);
                    EXPECT_EQ(report.repeatedEdges, 0u);
                    EXPECT_EQ(report.degenerate, 0u);
                    EXPECT_EQ(report.shells, 1u);
                    EXPECT_NEAR(report.volume, volume, format.volumeTolerance * volume);
                    const std::string admesh = runProgram({"admesh", dir / format.file}, dir.path()).out;
                    EXPECT_EQ(admeshField(admesh, "Edges fixed"), "0") << admesh;
                    EXPECT_EQ(admeshField(admesh, "Facets added"), "0") << admesh;
                    EXPECT_EQ(admeshField(admesh, "Degenerate facets"), "0") << admesh;
                }
            }
}

TEST(CliLithophane, AFlatPlateHoldsThePictureAndAFrameAboveOrBelowIt)
{
    // A frame thinner than every pixel leaves the picture standing out; one
    // between the thinnest and the thickest would cross it and is raised.
    struct Case {
        const char* frameThickness;
        double expectedFrame;
        bool noted;
    };
    const Case cases[] = {{"2.5", 2.5, false}, {"0.4", 0.4, false}, {"0.6", 0.6, false}, {"1.5", 2.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameThickness);
        TempDir dir;
        writeGrayPicture(dir / "p.png", kColumns, kRows, grayAt);
        std::vector<std::string> args = plateArgs("p.png");
        args.insert(args.end(), {"--frame-width", "2", "--frame-thickness", c.frameThickness, "-o", "f.stl"});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("frame thickness is raised to 2.5") != std::string::npos, c.noted) << run.err;
        const CliRun check = runCli({"--check", "f.stl"}, dir.path());
        EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
        EXPECT_EQ(checkField(check.out, "shells"), "1") << check.out;
        const double volume = std::strtod(checkField(check.out, "volume").c_str(), nullptr);
        EXPECT_NEAR(volume, flatVolume(lights()[0], 2.0, c.expectedFrame), 1e-5 * volume);
    }
}

TEST(CliLithophane, ThePictureReadsRightWayRoundFromTheViewersSide)
{
    // One dark pixel left of the middle in the top row: the thickest point.
    // Seen from where the viewer stands (above a flat plate, outside an arc
    // or cylinder with the picture outside, on the axis with it inside), it
    // must be left of the plate's middle and at the top.
    for (const Shape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        TempDir dir;
        writeGrayPicture(dir / "p.png", kColumns, kRows,
                         [](int x, int y) { return static_cast<std::uint8_t>(x == 1 && y == 0 ? 0 : 255); });
        std::vector<std::string> args = plateArgs("p.png");
        args.insert(args.end(), shape.args.begin(), shape.args.end());
        args.insert(args.end(), {"--frame-width", "0", "-o", "o.stl"});
        ASSERT_EQ(runCli(args, dir.path()).exitCode, 0);
        const std::vector<Position> points = corners(readStl(readBytes(dir / "o.stl")));

        auto thickness = [&](const Position& p) {
            if (!shape.curved)
                return p[2];
            const double rho = std::hypot(p[0], p[1]);
            return shape.inside ? -rho : rho;  // the front is nearer the axis
        };
        auto right = [&](const Position& p) { return shape.inside ? -p[0] : p[0]; };
        auto up = [&](const Position& p) { return shape.curved ? p[2] : p[1]; };
        const Position dark = *std::max_element(points.begin(), points.end(), [&](const Position& a, const Position& b) {
            return thickness(a) < thickness(b);
        });
        double lowest = std::numeric_limits<double>::max();
        double highest = -lowest;
        double top = -lowest;
        for (const Position& p : points) {
            lowest = std::min(lowest, right(p));
            highest = std::max(highest, right(p));
            top = std::max(top, up(p));
        }
        EXPECT_LT(right(dark), (lowest + highest) / 2.0 - 1.0);
        EXPECT_NEAR(up(dark), top, 1e-4);
    }
}

TEST(CliLithophane, IgesIsRefusedAndNothingWritten)
{
    TempDir dir;
    writeGrayPicture(dir / "p.png", kColumns, kRows, grayAt);
    std::vector<std::string> args = plateArgs("p.png");
    args.insert(args.end(), {"-o", "p.igs"});
    const CliRun run = runCli(args, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--lithophane makes a triangle mesh, which IGES does not hold"), std::string::npos)
        << run.err;
    EXPECT_EQ(listFolder(dir.path()), "p.png");
}

TEST(CliLithophane, InfoTellsTheSizeTrianglesAndThicknessesOfWhatASaveWrites)
{
    TempDir dir;
    // No pure black or white: the thicknesses are those of its own extremes.
    writeGrayPicture(dir / "p.png", kColumns, kRows,
                     [](int x, int y) { return static_cast<std::uint8_t>(51 + 17 * (x + kColumns * y)); });
    std::vector<std::string> args = plateArgs("p.png");
    args.insert(args.end(), {"--frame-width", "0"});
    std::vector<std::string> info = args;
    info.push_back("--info");
    const CliRun run = runCli(info, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    args.insert(args.end(), {"-o", "p.stl"});
    ASSERT_EQ(runCli(args, dir.path()).exitCode, 0);
    const CliRun check = runCli({"--check", "p.stl"}, dir.path());

    const Light& linear = lights()[0];
    const double thinnest = expectedThickness(51 + 17 * 11, linear);
    const double thickest = expectedThickness(51, linear);
    EXPECT_EQ(checkField(run.out, "triangles"), checkField(check.out, "triangles")) << run.out;
    EXPECT_NEAR(std::strtod(checkField(run.out, "size_x").c_str(), nullptr), kWidth, 1e-4) << run.out;
    EXPECT_NEAR(std::strtod(checkField(run.out, "size_y").c_str(), nullptr), kHeight, 1e-4) << run.out;
    EXPECT_NEAR(std::strtod(checkField(run.out, "size_z").c_str(), nullptr), thickest, 1e-4) << run.out;
    EXPECT_NEAR(std::strtod(checkField(run.out, "thinnest").c_str(), nullptr), thinnest, 1e-4) << run.out;
    EXPECT_NEAR(std::strtod(checkField(run.out, "thickest").c_str(), nullptr), thickest, 1e-4) << run.out;
}

TEST(CliLithophane, OptionsOutsideTheirRangesAreUsageErrors)
{
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"--lithophane", "--shape", "round"}, "--shape must be flat, arc or cylinder, not 'round'"},
        {{"--lithophane", "--angle", "0.5"}, "--angle must be between 1 and 359, not 0.5"},
        {{"--lithophane", "--angle", "360"}, "--angle must be between 1 and 359, not 360"},
        {{"--lithophane", "--thinnest", "0"}, "--thinnest must be between 0.1 and 100, not 0"},
        {{"--lithophane", "--thickest", "101"}, "--thickest must be between 0.1 and 100, not 101"},
        {{"--lithophane", "--light", "log"}, "--light must be linear or true, not 'log'"},
        {{"--lithophane", "--transmittance", "1"}, "--transmittance must be between 0.01 and 0.99, not 1"},
        {{"--lithophane", "--frame-width", "-1"}, "--frame-width must be between 0 and 1000, not -1"},
        {{"--lithophane", "--frame-thickness", "thick"}, "--frame-thickness needs a number, not 'thick'"},
        {{"--inside"}, "--inside shapes a lithophane; add --lithophane"},
        {{"--transmittance", "0.3"}, "--transmittance shapes a lithophane; add --lithophane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        TempDir dir;
        writeGrayPicture(dir / "p.png", kColumns, kRows, grayAt);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"p.png", "-o", "p.stl"});
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
}

TEST(CliLithophane, ABendTooTightForThePlateIsRefused)
{
    TempDir dir;
    writeGrayPicture(dir / "p.png", kColumns, kRows, grayAt);
    const CliRun run = runCli({"--lithophane", "--shape", "arc", "--angle", "359", "--inside", "--width",
                               "5", "p.png", "-o", "p.stl"},
                              dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("bends round a radius of"), std::string::npos) << run.err;
    EXPECT_EQ(listFolder(dir.path()), "p.png");
}

// What a user gets without choosing anything but the width: the example
// photo as a 100 mm plate that PrusaSlicer takes as one manifold part and
// slices without a warning.
TEST(CliLithophane, TheDefaultsGiveAPlateASlicerSlicesWithoutWarnings)
{
    if (std::system("command -v prusa-slicer >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "prusa-slicer is not installed";
    TempDir dir;
    ASSERT_EQ(runCli({"-q", "--lithophane", "--width", "100", KORVANTE_SOURCE_DIR "/examples/photo.jpg",
                      "-o", "photo.stl"},
                     dir.path())
                  .exitCode,
              0);
    const std::string info = runProgram({"prusa-slicer", "--info", dir / "photo.stl"}, dir.path()).out;
    EXPECT_NE(info.find("manifold = yes"), std::string::npos) << info;
    // The picture's 100 mm and the default frame of 3 mm on either side.
    EXPECT_NE(info.find("size_x = 106.0"), std::string::npos) << info;
    const CliRun sliced = runProgram(
        {"prusa-slicer", "--export-gcode", dir / "photo.stl", "--output", dir / "photo.gcode"}, dir.path());
    ASSERT_EQ(sliced.exitCode, 0) << sliced.err;
    std::string said = sliced.out + sliced.err;
    std::transform(said.begin(), said.end(), said.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(said.find("warning"), std::string::npos) << said;
    EXPECT_GT(std::filesystem::file_size(dir / "photo.gcode"), 0u);
}

}  // namespace
}  // namespace korvante::clitest
