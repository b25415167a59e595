// korvante-cli --lithophane --max-error E: on every shape, with and without
// a frame, in binary STL and 3MF, one closed solid admesh leaves alone, with
// far fewer triangles than the full grid on a smooth picture; its thickness
// at each pixel centre, cast along the normal from the back through the
// written triangles, within E of what the picture and the mapping give that
// pixel; with E = 0, or a picture of which nothing can go, still a closed
// solid; a triangle budget is told not to apply.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

constexpr int kColumns = 120;
constexpr int kRows = 60;
constexpr double kWidth = 40.0;
constexpr double kHeight = kWidth * kRows / kColumns;  // the picture's aspect kept
constexpr double kThinnest = 0.6;
constexpr double kThickest = 2.5;
constexpr double kMaxError = 0.1;
// A float's rounding of coordinates of some tens of millimetres.
constexpr double kFileRounding = 2e-5;

// Soft hills and hollows, black and white at their tops.
std::uint8_t smoothGray(int x, int y)
{
    const double v = std::sin(2.0 * std::numbers::pi * x / 60.0) * std::cos(2.0 * std::numbers::pi * y / 45.0);
    return static_cast<std::uint8_t>(std::lround(127.5 + 127.5 * v));
}

// Ramps from black to white over two columns, each exactly linear: a
// triangle across them would lean on a bent plate, its corners' thicknesses
// so far apart.
std::uint8_t steepRamps(int x, int)
{
    static const std::uint8_t ramp[] = {0, 128, 255, 255, 255, 128};
    return ramp[x % 6];
}

const std::vector<Shape>& shapes() { return lithophaneShapes(); }

double expectedThickness(std::uint8_t gray, const Light& light)
{
    return clitest::expectedThickness(gray, light, kThinnest, kThickest);
}

struct Ray {
    Position from;  // on the back
    Position along;  // the unit normal towards the front
};

// The back under pixel centre (x, y) of a plate with frame width f, and
// the normal there: the column keeps its distance along the back, the arc's
// angle spans picture and frame, a cylinder's the picture alone.
Ray backRay(const Shape& shape, double f, int x, int y)
{
    const double t = f + kHeight * (kRows - 1 - y) / (kRows - 1);
    const double s = x * kWidth / (shape.wraps ? kColumns : kColumns - 1);
    if (!shape.curved)
        return {{f + s, t, 0.0}, {0.0, 0.0, 1.0}};
    const double span = shape.wraps ? kWidth : kWidth + 2.0 * f;
    const double radius = span / (shape.degrees * std::numbers::pi / 180.0);
    const double turn = (s - kWidth / 2.0) / radius;
    const double theta = -std::numbers::pi / 2.0 + (shape.inside ? -turn : turn);
    const double out = shape.inside ? -1.0 : 1.0;
    return {{radius * std::cos(theta), radius * std::sin(theta), t},
            {out * std::cos(theta), out * std::sin(theta), 0.0}};
}

Position minus(const Position& a, const Position& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Position cross(const Position& a, const Position& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Position& a, const Position& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// How far along the ray it first meets a triangle beyond the back (half the
// thinnest part off it); infinity if it meets none. Corners shared by two
// triangles count for both, so a ray through an edge still meets one.
double thicknessAlong(const Ray& ray, const std::vector<StlTriangle>& soup)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (const StlTriangle& tri : soup) {
        const Position e1 = minus(tri[1], tri[0]);
        const Position e2 = minus(tri[2], tri[0]);
        const Position p = cross(ray.along, e2);
        const double det = dot(e1, p);
        if (std::abs(det) < 1e-12)
            continue;
        const Position q = minus(ray.from, tri[0]);
        const double u = dot(q, p) / det;
        const Position r = cross(q, e1);
        const double v = dot(ray.along, r) / det;
        constexpr double slack = 1e-9;
        if (u < -slack || v < -slack || u + v > 1.0 + slack)
            continue;
        const double d = dot(e2, r) / det;
        if (d > kThinnest / 2.0)
            nearest = std::min(nearest, d);
    }
    return nearest;
}

std::vector<std::string> plateArgs(const std::string& input)
{
    return {"--lithophane", "--width", "40", "--thinnest", "0.6", "--thickest", "2.5", input};
}

std::uint64_t trianglesOf(const std::string& folder, const std::string& file)
{
    return std::strtoull(checkField(runCli({"--check", file}, folder).out, "triangles").c_str(), nullptr, 10);
}

TEST(CliLithophaneSimplify, EveryShapeFrameAndFormatIsOneClosedSolidWithinTheErrorAtEachPixel)
{
    struct PictureCase {
        const char* name;
        std::uint8_t (*gray)(int, int);
        bool boundReached;  // some pixel lies farther than a quarter of it off
        double mostOfFull;  // the triangles' share of the full grid's at most
    };
    // True light bends the ramps, so less of them goes.
    const PictureCase pictures[] = {{"smooth", smoothGray, true, 0.5}, {"steep ramps", steepRamps, false, 0.75}};
    const char* formats[] = {"plate.stl", "plate.3mf"};
    for (const PictureCase& picture : pictures)
        for (const Shape& shape : shapes())
            for (const Light& light : lithophaneLights())
                for (const double frame : {0.0, 2.5}) {
                SCOPED_TRACE(std::string(picture.name) + " / " + shape.name + " / " + light.name + " / frame " +
                             std::to_string(frame));
                TempDir dir;
                writeGrayPicture(dir / "p.png", kColumns, kRows, picture.gray);
                std::vector<std::string> args = plateArgs("p.png");
                args.insert(args.end(), shape.args.begin(), shape.args.end());
                args.insert(args.end(), light.args.begin(), light.args.end());
                args.insert(args.end(), {"--frame-width", std::to_string(frame)});
                std::vector<std::string> full = args;
                full.insert(full.end(), {"-o", "full.stl"});
                ASSERT_EQ(runCli(full, dir.path()).exitCode, 0);
                const std::uint64_t fullTriangles = trianglesOf(dir.path(), "full.stl");

                for (const char* file : formats) {
                    SCOPED_TRACE(file);
                    std::vector<std::string> bounded = args;
                    bounded.insert(bounded.end(), {"--max-error", std::to_string(kMaxError), "-o", file});
                    const CliRun run = runCli(bounded, dir.path());
                    ASSERT_EQ(run.exitCode, 0) << run.err;
                    EXPECT_EQ(run.err.find("note"), std::string::npos) << run.err;
                    EXPECT_NE(run.out.find("as a lithophane, largest error"), std::string::npos) << run.out;

                    const CliRun check = runCli({"--check", file}, dir.path());
                    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
                    EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
                    EXPECT_EQ(checkField(check.out, "shells"), "1") << check.out;
                    EXPECT_EQ(checkField(check.out, "degenerate"), "0") << check.out;
                    const std::uint64_t triangles =
                        std::strtoull(checkField(check.out, "triangles").c_str(), nullptr, 10);
                    EXPECT_LT(static_cast<double>(triangles), picture.mostOfFull * static_cast<double>(fullTriangles))
                        << triangles << " of " << fullTriangles;
                    if (std::string(file) != "plate.stl")
                        continue;

                    const std::string admesh = runProgram({"admesh", dir / file}, dir.path()).out;
                    EXPECT_EQ(admeshField(admesh, "Edges fixed"), "0") << admesh;
                    EXPECT_EQ(admeshField(admesh, "Facets added"), "0") << admesh;
                    EXPECT_EQ(admeshField(admesh, "Degenerate facets"), "0") << admesh;
                    EXPECT_EQ(admeshField(admesh, "Number of parts"), "1") << admesh;

                    // Inside the edge, whose pixels the walls and frame stand on.
                    const std::vector<StlTriangle> soup = readStl(readBytes(dir / file));
                    double worst = 0.0;
                    for (int y = 1; y + 1 < kRows; y += 2)
                        for (int x = 1; x + 1 < kColumns; x += 2) {
                            const double d = thicknessAlong(backRay(shape, frame, x, y), soup);
                            const double off = std::abs(d - expectedThickness(picture.gray(x, y), light));
                            worst = std::max(worst, off);
                            EXPECT_LE(off, kMaxError + kFileRounding) << "pixel (" << x << ", " << y << ")";
                        }
                    // The bound is used, not met by keeping everything.
                    if (picture.boundReached) {
                        EXPECT_GT(worst, kMaxError / 4.0);
                    }
                }
            }
}

// Nothing of a checkerboard lies on a plane with its neighbours: every pixel
// stays, and a surface of all of them has the full grid's triangles. A ramp
// is planar, so E = 0 still drops most of it.
TEST(CliLithophaneSimplify, AnErrorOfZeroOrAPictureOfWhichNothingCanGoGivesAClosedSolid)
{
    struct Case {
        const char* name;
        std::uint8_t (*gray)(int, int);
        const char* maxError;
        bool keepsAll;
    };
    const Case cases[] = {
        {"checkerboard, 0.1", [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0); },
         "0.1", true},
        {"checkerboard, 0", [](int x, int y) { return static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0); },
         "0", true},
        {"ramp, 0", [](int x, int) { return static_cast<std::uint8_t>(x * 15); }, "0", false},
    };
    for (const Case& c : cases)
        for (const Shape& shape : shapes())
            for (const char* frame : {"0", "2.5"}) {
                SCOPED_TRACE(std::string(c.name) + " / " + shape.name + " / frame " + frame);
                TempDir dir;
                writeGrayPicture(dir / "p.png", 17, 9, c.gray);
                std::vector<std::string> args = plateArgs("p.png");
                args.insert(args.end(), shape.args.begin(), shape.args.end());
                args.insert(args.end(), {"--frame-width", frame});
                std::vector<std::string> full = args;
                full.insert(full.end(), {"-o", "full.stl"});
                ASSERT_EQ(runCli(full, dir.path()).exitCode, 0);
                args.insert(args.end(), {"--max-error", c.maxError, "-o", "plate.stl"});
                const CliRun run = runCli(args, dir.path());
                ASSERT_EQ(run.exitCode, 0) << run.err;
                const CliRun check = runCli({"--check", "plate.stl"}, dir.path());
                EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
                EXPECT_EQ(checkField(check.out, "shells"), "1") << check.out;
                EXPECT_EQ(checkField(check.out, "degenerate"), "0") << check.out;
                const std::string admesh = runProgram({"admesh", dir / "plate.stl"}, dir.path()).out;
                EXPECT_EQ(admeshField(admesh, "Edges fixed"), "0") << admesh;
                EXPECT_EQ(admeshField(admesh, "Facets added"), "0") << admesh;
                const std::uint64_t triangles = trianglesOf(dir.path(), "plate.stl");
                const std::uint64_t fullTriangles = trianglesOf(dir.path(), "full.stl");
                // The border, the same for both, outweighs so small a picture.
                if (c.keepsAll)
                    EXPECT_EQ(triangles, fullTriangles);
                else
                    EXPECT_LT(triangles, fullTriangles - 100) << triangles << " of " << fullTriangles;
            }
}

// The flat panel's foot, tab and round corners and a cylinder's bands are
// built on the picture's edge as the frame is: they close the simplified
// surface too.
TEST(CliLithophaneSimplify, ThePlatesExtrasCloseTheSimplifiedSurface)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--round-corners", "2", "--stand", "--hanger"},
        {"--shape", "cylinder", "--band", "5"},
        {"--shape", "arc", "--inside", "--band", "1"},
    };
    for (const std::vector<std::string>& extras : cases) {
        SCOPED_TRACE(extras[0] + " " + extras[1]);
        TempDir dir;
        writeGrayPicture(dir / "p.png", kColumns, kRows, smoothGray);
        std::vector<std::string> args = plateArgs("p.png");
        args.insert(args.end(), extras.begin(), extras.end());
        std::vector<std::string> full = args;
        full.insert(full.end(), {"-o", "full.stl"});
        ASSERT_EQ(runCli(full, dir.path()).exitCode, 0);
        args.insert(args.end(), {"--max-error", "0.1", "-o", "plate.stl"});
        const CliRun run = runCli(args, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const CliRun check = runCli({"--check", "plate.stl"}, dir.path());
        EXPECT_EQ(checkField(check.out, "watertight"), "yes") << check.out;
        EXPECT_EQ(checkField(check.out, "shells"), "1") << check.out;
        EXPECT_EQ(checkField(check.out, "degenerate"), "0") << check.out;
        const std::string admesh = runProgram({"admesh", dir / "plate.stl"}, dir.path()).out;
        EXPECT_EQ(admeshField(admesh, "Edges fixed"), "0") << admesh;
        EXPECT_EQ(admeshField(admesh, "Facets added"), "0") << admesh;
        EXPECT_EQ(admeshField(admesh, "Number of parts"), "1") << admesh;
        EXPECT_LT(trianglesOf(dir.path(), "plate.stl") * 2, trianglesOf(dir.path(), "full.stl"));
    }
}

// --info counts what a save writes: the simplified plate's triangles with
// the largest error it reaches, the full grid's without a bound.
TEST(CliLithophaneSimplify, InfoTellsTheTrianglesASaveWrites)
{
    TempDir dir;
    writeGrayPicture(dir / "p.png", kColumns, kRows, smoothGray);
    std::uint64_t fullTriangles = 0;
    for (const bool bounded : {false, true})
        for (const Shape& shape : shapes()) {
            SCOPED_TRACE(std::string(shape.name) + (bounded ? " bounded" : " full"));
            std::vector<std::string> args = plateArgs("p.png");
            args.insert(args.end(), shape.args.begin(), shape.args.end());
            if (bounded)
                args.insert(args.end(), {"--max-error", "0.1"});
            std::vector<std::string> info = args;
            info.push_back("--info");
            const CliRun run = runCli(info, dir.path());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            args.insert(args.end(), {"-o", "p.stl"});
            ASSERT_EQ(runCli(args, dir.path()).exitCode, 0);
            const std::string triangles = checkField(run.out, "triangles");
            EXPECT_EQ(triangles, checkField(runCli({"--check", "p.stl"}, dir.path()).out, "triangles")) << run.out;
            EXPECT_EQ(run.out.find("\ntriangles:"), run.out.rfind("\ntriangles:")) << run.out;
            if (!bounded) {
                EXPECT_EQ(checkField(run.out, "error_reached"), "missing") << run.out;
                if (shape.name == std::string("flat"))
                    fullTriangles = std::strtoull(triangles.c_str(), nullptr, 10);
                continue;
            }
            const double error = std::strtod(checkField(run.out, "error_reached").c_str(), nullptr);
            EXPECT_GT(error, 0.0) << run.out;
            EXPECT_LE(error, 0.1) << run.out;
            EXPECT_LT(std::strtoull(triangles.c_str(), nullptr, 10) * 2, fullTriangles);
        }
}

// A triangle budget is not quietly dropped: alone it leaves the full grid,
// with a largest error the plate is the one the error alone gives.
TEST(CliLithophaneSimplify, ATriangleBudgetIsToldNotToApply)
{
    struct Case {
        const char* name;
        std::vector<std::string> asked;
        std::vector<std::string> same;  // the options that write the same file
        const char* note;
    };
    const Case cases[] = {
        {"budget alone", {"--max-triangles", "500"}, {}, "a lithophane keeps the thickness of every pixel unless"},
        {"budget and error",
         {"--max-error", "0.1", "--max-triangles", "500"},
         {"--max-error", "0.1"},
         "a lithophane takes no triangle budget; it is simplified by the largest error alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeGrayPicture(dir / "p.png", kColumns, kRows, smoothGray);
        std::vector<std::string> same = plateArgs("p.png");
        same.insert(same.end(), c.same.begin(), c.same.end());
        same.insert(same.end(), {"-o", "same.stl"});
        const CliRun plain = runCli(same, dir.path());
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_EQ(plain.err.find("note"), std::string::npos) << plain.err;
        std::vector<std::string> asked = plateArgs("p.png");
        asked.insert(asked.end(), c.asked.begin(), c.asked.end());
        asked.insert(asked.end(), {"-o", "asked.stl"});
        const CliRun run = runCli(asked, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find(std::string("korvante-cli: note: ") + c.note),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(readBytes(dir / "asked.stl"), readBytes(dir / "same.stl"));
    }
}

}  // namespace
}  // namespace korvante::clitest
