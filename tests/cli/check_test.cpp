// `korvante-cli --check FILE...`: whether mesh files are closed solids, as a
// user runs it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_process.h"
#include "fixtures.h"
#include "support/gray_picture.h"
#include "support/test_meshes.h"
#include "writers/obj/obj_writer.h"
#include "writers/threemf/threemf_writer.h"

namespace korvante::clitest {
namespace {

using Report = std::vector<std::pair<std::string, std::string>>;

// The reports in the output, each as its name: value lines in order.
std::vector<Report> parseReports(const std::string& text)
{
    std::vector<Report> reports;
    std::istringstream in(text);
    std::string line;
    bool startNew = true;
    while (std::getline(in, line)) {
        if (line.empty()) {
            startNew = true;
            continue;
        }
        if (startNew)
            reports.emplace_back();
        startNew = false;
        const auto colon = line.find(": ");
        reports.back().emplace_back(line.substr(0, colon), colon == std::string::npos ? "" : line.substr(colon + 2));
    }
    return reports;
}

std::string value(const Report& report, const std::string& name)
{
    for (const auto& [key, v] : report)
        if (key == name)
            return v;
    return "missing";
}

std::string threeMfOf(const IndexedMesh& mesh)
{
    std::ostringstream out;
    write3mf(out, mesh, MeshUnit::Millimetre, "cube");
    return out.str();
}

std::string objOf(const IndexedMesh& mesh)
{
    std::ostringstream out;
    writeObj(out, mesh, MeshUnit::Millimetre, "cube");
    return out.str();
}

TEST(CliCheck, WatertightCubeExitsZeroWithItsExactVolume)
{
    TempDir dir;
    writeBytes(dir / "cube.stl", test::stlBinaryOf(test::cube(10.0f)));
    const CliRun run = runCli({"--check", "cube.stl"}, dir.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Report> reports = parseReports(run.out);
    ASSERT_EQ(reports.size(), 1u) << run.out;
    const Report expected = {{"file", "cube.stl"},     {"triangles", "12"},        {"vertices", "8"},
                             {"watertight", "yes"},    {"open_edges", "0"},        {"non_manifold_edges", "0"},
                             {"flipped_edges", "0"},   {"degenerate", "0"},        {"shells", "1"},
                             {"volume", "1000"}};
    EXPECT_EQ(reports[0], expected);
}

// One faulty file among good ones: each is reported, the exit code is 1.
TEST(CliCheck, MissingAndFlippedTrianglesAreFoundInEveryFormat)
{
    TempDir dir;
    test::HeldMesh missing = test::cube(10.0f);
    missing.triangleList.erase(missing.triangleList.begin() + 3);
    test::HeldMesh flipped = test::cube(10.0f);
    std::swap(flipped.triangleList[7].a, flipped.triangleList[7].b);
    writeBytes(dir / "good.3mf", threeMfOf(test::cube(10.0f)));
    writeBytes(dir / "missing.stl", test::stlAsciiOf(missing));
    writeBytes(dir / "flipped.obj", objOf(flipped));
    writeBytes(dir / "missing.3mf", threeMfOf(missing));

    const CliRun run = runCli({"--check", "good.3mf", "missing.stl", "flipped.obj", "missing.3mf"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    const std::vector<Report> reports = parseReports(run.out);
    ASSERT_EQ(reports.size(), 4u) << run.out;
    EXPECT_EQ(value(reports[0], "watertight"), "yes");
    for (const int k : {1, 3}) {
        EXPECT_EQ(value(reports[k], "watertight"), "no");
        EXPECT_EQ(value(reports[k], "triangles"), "11");
        EXPECT_EQ(value(reports[k], "open_edges"), "3");
        EXPECT_EQ(value(reports[k], "flipped_edges"), "0");
    }
    EXPECT_EQ(value(reports[2], "file"), "flipped.obj");
    EXPECT_EQ(value(reports[2], "watertight"), "no");
    EXPECT_EQ(value(reports[2], "open_edges"), "0");
    EXPECT_EQ(value(reports[2], "flipped_edges"), "3");
}

// Today's box meets the relief's edge at T-junctions: PrusaSlicer finds
// 1,296 open edges in it, and so must the check.
TEST(CliCheck, StandardBoxOfTheTextPlateIsNotWatertight)
{
    TempDir dir;
    const CliRun convert = runCli({"-q", KORVANTE_SOURCE_DIR "/examples/text-plate.bmp", "-o", "plate.stl"}, dir.path());
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    const CliRun run = runCli({"--check", "plate.stl"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    const std::vector<Report> reports = parseReports(run.out);
    ASSERT_EQ(reports.size(), 1u) << run.out;
    EXPECT_EQ(value(reports[0], "watertight"), "no");
    EXPECT_EQ(value(reports[0], "open_edges"), "1296");
    EXPECT_EQ(value(reports[0], "non_manifold_edges"), "0");
}

TEST(CliCheck, UnreadableFileIsNamedWithItsReasonAndTheRestStillChecked)
{
    TempDir dir;
    writeBytes(dir / "cube.obj", objOf(test::cube()));
    writeBytes(dir / "notes.txt", "just some words\n");
    const CliRun run = runCli({"--check", "none.stl", "notes.txt", "cube.obj"}, dir.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err,
              "korvante-cli: none.stl: cannot open the file (No such file or directory)\n"
              "korvante-cli: notes.txt: is not an STL, 3MF or OBJ file\n");
    const std::vector<Report> reports = parseReports(run.out);
    ASSERT_EQ(reports.size(), 1u) << run.out;
    EXPECT_EQ(value(reports[0], "file"), "cube.obj");
    EXPECT_EQ(value(reports[0], "watertight"), "yes");
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The least address space, to 4 MiB, in which korvante-cli checks the file:
// its libraries take most of it, and they differ from build to build.
std::uint64_t leastAddressSpace(const std::string& file, const TempDir& dir)
{
    std::uint64_t enough = std::uint64_t{4} << 30, tooLittle = 0;
    if (runCli({"--check", file}, dir.path(), enough).exitCode != 0)
        return 0;
    while (enough - tooLittle > (std::uint64_t{4} << 20)) {
        const std::uint64_t middle = tooLittle + (enough - tooLittle) / 2;
        if (runCli({"--check", file}, dir.path(), middle).exitCode == 0)
            enough = middle;
        else
            tooLittle = middle;
    }
    return enough;
}

// A file that needs more memory than the process may have fails with the
// reason, not with a crash or the library's words, and the memory it took
// is given back: the next file is checked in the same run. Its faces of a
// few hundred thousand corners make about a hundred megabytes of triangles
// out of 16 MB, far more than the 64 MiB the run is given beyond a cube's.
TEST(CliCheck, AFileNeedingMoreMemoryThanThereIsFailsAndTheNextIsChecked)
{
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer reserves more address space than any limit leaves";
    TempDir dir;
    writeBytes(dir / "cube.obj", objOf(test::cube()));
    std::string fan = "f 1 2 3";
    for (int k = 0; k < 400000; ++k)
        fan += " 3";
    std::string hungry = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int k = 0; k < 20; ++k)
        hungry += fan + "\n";
    writeBytes(dir / "hungry.obj", hungry);

    const std::uint64_t cubeNeeds = leastAddressSpace("cube.obj", dir);
    ASSERT_GT(cubeNeeds, 0u) << "korvante-cli cannot check a cube in 4 GiB";
    const CliRun run = runCli({"--check", "hungry.obj", "cube.obj"}, dir.path(), cubeNeeds + (64u << 20));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "korvante-cli: hungry.obj: there is not enough memory to check it\n");
    const std::vector<Report> reports = parseReports(run.out);
    ASSERT_EQ(reports.size(), 1u) << run.out;
    EXPECT_EQ(value(reports[0], "file"), "cube.obj");
    EXPECT_EQ(value(reports[0], "watertight"), "yes");
}

// A coordinate that is no number makes no solid, whatever the edges say.
TEST(CliCheck, ANonFiniteVertexIsNeverWatertight)
{
    TempDir dir;
    test::HeldMesh cube = test::cube(10.0f);
    cube.vertexList[6].x = std::nanf("");
    writeBytes(dir / "nan.stl", test::stlBinaryOf(cube));
    const CliRun run = runCli({"--check", "nan.stl"}, dir.path());
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<Report> reports = parseReports(run.out);
    ASSERT_EQ(reports.size(), 1u) << run.out;
    EXPECT_EQ(value(reports[0], "watertight"), "no");
    EXPECT_EQ(value(reports[0], "open_edges"), "0");
    EXPECT_EQ(value(reports[0], "non_finite_vertices"), "1");
    EXPECT_EQ(value(reports[0], "first_non_finite_vertex").substr(0, 3), "nan");
}

// Standard output on a full disk: the answer never arrived, so the run fails
// and says why, in every mode that prints one.
TEST(CliCheck, AReportThatCannotBeWrittenFailsTheRun)
{
    TempDir dir;
    writeBytes(dir / "cube.stl", test::stlBinaryOf(test::cube(10.0f)));
    test::writeGrayPicture(dir / "p.bmp", 6, 4, [](int x, int y) { return x * 30 + y; });
    for (const std::string& args : {std::string("--check cube.stl"), std::string("--help"),
                                     std::string("--version"), std::string("--info p.bmp")}) {
        SCOPED_TRACE(args);
        const CliRun run =
            runProgram({"/bin/sh", "-c", std::string(KORVANTE_CLI) + " " + args + " >/dev/full"}, dir.path());
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.out.find("cannot write to standard output"), std::string::npos) << run.out;
    }
}

TEST(CliCheck, UsageErrors)
{
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--check"}, std::vector<std::string>{"--check", "a.stl", "-o", "b.stl"}}) {
        const CliRun run = runCli(args, dir.path());
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(args);
        EXPECT_NE(run.err.find("--check"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace korvante::clitest
