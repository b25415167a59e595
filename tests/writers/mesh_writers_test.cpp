/*
 * Tests the 3MF and OBJ mesh writers by writing meshes and reading them back: 3MF through lib3mf,
 * OBJ through a small reader defined here. Each vertex read back is compared exactly and each
 * triangle index must match the source mesh. The MeshWriters suite runs on an awkward cube and two
 * grid solids, each in millimetres and inches. EveryMeshWriter runs the progress, cancel,
 * bad-index and failing-stream checks on both writer functions through one function-pointer type.
 * Other tests cover 3MF size, timestamps taken from SOURCE_DATE_EPOCH whatever the time zone, and
 * whether PrusaSlicer accepts the files.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "lib3mf_reader.h"
#include "stl_test_files.h"
#include "relief/errors.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/test_meshes.h"
#include "writers/obj/obj_writer.h"
#include "writers/safe_file.h"
#include "writers/threemf/threemf_writer.h"

namespace korvante {
namespace {

using test::GridSolid;
using test::HeldMesh;

std::vector<MeshVertex> allVertices(const IndexedMesh& mesh)
{
    // Fetches the whole range starting at vertex 0, sized by vertexCount.
    std::vector<MeshVertex> v(mesh.vertexCount());
    mesh.vertices(0, v.size(), v.data());
    return v;
}

std::vector<MeshTriangle> allTriangles(const IndexedMesh& mesh)
{
    std::vector<MeshTriangle> t(mesh.triangleCount());
    mesh.triangles(0, t.size(), t.data());
    return t;
}

// Bit for bit: the writers promise text that reads back to the same float.
void expectSameMesh(const IndexedMesh& mesh, const std::vector<MeshVertex>& vertices,
                    const std::vector<MeshTriangle>& triangles)
{
    // ASSERT_ in a helper returns from the helper only; the calling test goes on to its next step.
    const std::vector<MeshVertex> expected = allVertices(mesh);
    ASSERT_EQ(vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Float == is exact, so any rounding in the text fails; it still treats -0.0f and 0.0f as
        // equal, so the sign of zero is not checked here.
        ASSERT_EQ(vertices[i].x, expected[i].x) << "vertex " << i;
        ASSERT_EQ(vertices[i].y, expected[i].y) << "vertex " << i;
        ASSERT_EQ(vertices[i].z, expected[i].z) << "vertex " << i;
    }
    const std::vector<MeshTriangle> expectedTriangles = allTriangles(mesh);
    ASSERT_EQ(triangles.size(), expectedTriangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        ASSERT_EQ(triangles[i].a, expectedTriangles[i].a) << "triangle " << i;
        ASSERT_EQ(triangles[i].b, expectedTriangles[i].b) << "triangle " << i;
        ASSERT_EQ(triangles[i].c, expectedTriangles[i].c) << "triangle " << i;
    }
}

// Coordinates whose shortest text is long or unusual.
HeldMesh awkwardCube()
{
    // The values passed to the cube were chosen so their shortest decimal text has an exponent,
    // many digits or a repeating fraction.
    HeldMesh mesh = test::cube(0.1f, {-1.0e-7f, 12345.678f, 1.0f / 3.0f});
    // Index 7 is the cube's last vertex, since it has vertices 0 to 7.
    mesh.vertexList[7].z = -0.0f;
    return mesh;
}

struct MeshCase {
    const char* name;
    std::uint32_t columns;  // 0: the awkward cube
    std::uint32_t rows;
};

class MeshWriters : public testing::TestWithParam<MeshCase> {
protected:
    // Returns a new mesh on each call, so each test owns its own copy.
    std::unique_ptr<IndexedMesh> mesh() const
    {
        // A column count of 0 selects the awkward cube and ignores rows.
        if (GetParam().columns == 0)
            return std::make_unique<HeldMesh>(awkwardCube());
        return std::make_unique<GridSolid>(GetParam().columns, GetParam().rows);
    }
    test::TempDir dir_;
};

TEST_P(MeshWriters, Lib3mfReadsTheSameMeshUnitAndMetadata)
{
    const auto m = mesh();
    // Both units write to the same path in turn, and the second save replaces the first file.
    for (const MeshUnit unit : {MeshUnit::Millimetre, MeshUnit::Inch}) {
        const std::string path = dir_ / "m.3mf";
        ASSERT_TRUE(writeFileAtomically(path, [&](std::ostream& out) {
            return write3mf(out, *m, unit, "Plate 1");
        }));
        test::Lib3mfModel read = test::readWithLib3mf(path);
        ASSERT_EQ(read.error, "");
        // lib3mf spells the unit "millimeter", while the enum uses "Millimetre".
        EXPECT_EQ(read.unit, unit == MeshUnit::Inch ? "inch" : "millimeter");
        EXPECT_EQ(read.meshObjects, 1);
        EXPECT_EQ(read.buildItems, 1);
        // (lib3mf 1.8 hands back character references undecoded, so the
        // title's escaping is checked with expat in the check's tests.)
        EXPECT_EQ(read.metadata["Title"], "Plate 1");
        // rfind from position 0 tests a prefix: it returns 0 only when the text starts with
        // "KORVANTE ".
        EXPECT_EQ(read.metadata["Application"].rfind("KORVANTE ", 0), 0u) << read.metadata["Application"];
        expectSameMesh(*m, read.vertices, read.triangles);
    }
}

// A reader written here, independent of the writer: "v x y z" and "f a b c".
struct ObjContent {
    std::vector<std::string> comments;
    std::vector<MeshVertex> vertices;
    std::vector<MeshTriangle> triangles;
    std::vector<std::string> otherLines;
};

ObjContent readObj(const std::string& path)
{
    ObjContent content;
    std::ifstream in(path);
    std::string line;
    // Parses the whole next word with from_chars. A missing word, a word with trailing characters,
    // or a value out of range fails the expectation.
    auto number = [](std::istringstream& words, auto& value) {
        std::string word;
        words >> word;
        const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
        EXPECT_TRUE(result.ec == std::errc() && result.ptr == word.data() + word.size()) << word;
    };
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        // Only a first word that is exactly "#" counts as a comment. Blank lines and unknown
        // keywords go to otherLines, so the exact otherLines check also rejects blank lines.
        if (keyword == "#") {
            content.comments.push_back(line);
        } else if (keyword == "v") {
            MeshVertex v;
            number(words, v.x);
            number(words, v.y);
            number(words, v.z);
            content.vertices.push_back(v);
        } else if (keyword == "f") {
            std::uint32_t a = 0, b = 0, c = 0;
            number(words, a);
            number(words, b);
            number(words, c);
            // The unsigned product is zero when any index is 0, which OBJ's 1-based numbering
            // never uses.
            EXPECT_GE(a * b * c, 1u) << "OBJ indices start at 1: " << line;
            content.triangles.push_back({a - 1, b - 1, c - 1});
        } else {
            content.otherLines.push_back(line);
        }
    }
    return content;
}

TEST_P(MeshWriters, ObjHoldsTheSameMeshAndNamesProgramAndUnit)
{
    const auto m = mesh();
    for (const MeshUnit unit : {MeshUnit::Millimetre, MeshUnit::Inch}) {
        const std::string path = dir_ / "m.obj";
        ASSERT_TRUE(writeFileAtomically(path, [&](std::ostream& out) {
            // The name holds a newline; the expected "o two lines" shows the writer must turn it
            // into a space so the object line stays one line.
            return writeObj(out, *m, unit, "two\nlines");
        }));
        const ObjContent read = readObj(path);
        // Exactly one comment line, naming both the program and the unit, spelled "millimetre"
        // here.
        ASSERT_EQ(read.comments.size(), 1u);
        EXPECT_NE(read.comments[0].find("KORVANTE"), std::string::npos);
        EXPECT_NE(read.comments[0].find(unit == MeshUnit::Inch ? "inch" : "millimetre"), std::string::npos);
        EXPECT_EQ(read.otherLines, std::vector<std::string>{"o two lines"});
        expectSameMesh(*m, read.vertices, read.triangles);
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshWriters,
                         testing::Values(MeshCase{"AwkwardCube", 0, 0}, MeshCase{"SmallGrid", 3, 2},
                                         // more than one piece of work for each kind of line
                                         MeshCase{"ManyPieces", 300, 250}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshWriters3mf, IsSmallerThanHalfTheBinaryStlOfItsTriangles)
{
    const GridSolid mesh(300, 250);
    std::ostringstream out;
    ASSERT_TRUE(write3mf(out, mesh, MeshUnit::Millimetre, "grid"));
    // A binary STL takes 84 bytes of header and count plus 50 bytes per triangle; the 3MF must
    // come under half of that.
    EXPECT_LT(out.str().size(), (84 + 50 * mesh.triangleCount()) / 2);
}

// Every entry of the package carries SOURCE_DATE_EPOCH as its UTC wall
// clock, whatever the machine's zone, so a build makes the same bytes
// everywhere.
TEST(MeshWriters3mf, EntriesAreDatedBySourceDateEpoch)
{
    const GridSolid mesh(4, 3);
    // XST-9 is a POSIX zone nine hours ahead of UTC, so writing local time would give different
    // DOS fields.
    test::ScopedEnv zone("TZ", "XST-9");
    test::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1484490604");
    std::ostringstream out;
    ASSERT_TRUE(write3mf(out, mesh, MeshUnit::Millimetre, "grid"));
    const std::string zip = out.str();

    const std::time_t seconds = 1484490604;
    std::tm utc{};
    ASSERT_TRUE(gmtime_r(&seconds, &utc));
    // DOS time packs hour in bits 11–15, minute in bits 5–10 and seconds/2 in bits 0–4. DOS date
    // packs years since 1980 (tm_year counts from 1900, hence −80), month 1–12 (tm_mon is 0-based)
    // and day.
    const unsigned dosTime = (unsigned(utc.tm_hour) << 11) | (unsigned(utc.tm_min) << 5) | unsigned(utc.tm_sec / 2);
    const unsigned dosDate = (unsigned(utc.tm_year - 80) << 9) | (unsigned(utc.tm_mon + 1) << 5) | unsigned(utc.tm_mday);
    // Reads a little-endian 16-bit field at the given offset of the package.
    const auto u16 = [&](std::size_t at) {
        return unsigned(static_cast<unsigned char>(zip[at])) | unsigned(static_cast<unsigned char>(zip[at + 1])) << 8;
    };
    int entries = 0;
    // Each ZIP local file header starts with PK\3\4, with its time at offset 10 and date at offset
    // 12; the next search starts past the signature.
    for (std::size_t at = zip.find("PK\x03\x04"); at != std::string::npos; at = zip.find("PK\x03\x04", at + 4)) {
        EXPECT_EQ(u16(at + 10), dosTime) << "entry at " << at;
        EXPECT_EQ(u16(at + 12), dosDate) << "entry at " << at;
        ++entries;
    }
    EXPECT_GE(entries, 3);

    // Identical bytes under UTC0 show the output does not depend on the machine's zone.
    test::ScopedEnv otherZone("TZ", "UTC0");
    std::ostringstream again;
    ASSERT_TRUE(write3mf(again, mesh, MeshUnit::Millimetre, "grid"));
    EXPECT_EQ(again.str(), zip);
}

TEST(MeshWriters3mf, MalformedSourceDateEpochIsRefused)
{
    const GridSolid mesh(4, 3);
    test::ScopedEnv epoch("SOURCE_DATE_EPOCH", "yesterday");
    std::ostringstream out;
    // A value that does not parse as a number of seconds makes the writer throw Error instead of
    // writing.
    EXPECT_THROW(write3mf(out, mesh, MeshUnit::Millimetre, "grid"), Error);
}

// PrusaSlicer, the slicer most of our users send files to, reads both as
// one closed part with every triangle.
TEST(MeshWritersPrusaSlicer, ReadsOneManifoldPart)
{
    const GridSolid mesh(120, 90);
    test::TempDir dir;
    for (const char* name : {"grid.3mf", "grid.obj"}) {
        const std::string path = dir / name;
        ASSERT_TRUE(writeFileAtomically(path, [&](std::ostream& out) {
            return std::string(name).ends_with(".3mf") ? write3mf(out, mesh, MeshUnit::Millimetre, "grid")
                                                       : writeObj(out, mesh, MeshUnit::Millimetre, "grid");
        }));
        // Needs prusa-slicer on the PATH; the path is single-quoted for the shell.
        const std::string info = test::runCommand("prusa-slicer --info '" + path + "'");
        EXPECT_NE(info.find("number_of_facets = " + std::to_string(mesh.triangleCount()) + "\n"), std::string::npos)
            << info;
        EXPECT_NE(info.find("manifold = yes\n"), std::string::npos) << info;
        // Matched literally, including the two spaces after the equals sign.
        EXPECT_NE(info.find("number_of_parts =  1\n"), std::string::npos) << info;
    }
}

using Writer = bool (*)(std::ostream&, const IndexedMesh&, MeshUnit, const std::string&, const MeshProgress&);

// Both writers must match the Writer signature exactly to be passed in as the parameter.
class EveryMeshWriter : public testing::TestWithParam<Writer> {};

// The progress sees the whole mesh counted once, in order, and stopping it
// stops the writer, which then says so.
TEST_P(EveryMeshWriter, ReportsProgressAndStopsWhenAsked)
{
    const GridSolid mesh(300, 250);
    // Each vertex and each triangle counts as one unit of work.
    const std::uint64_t total = mesh.vertexCount() + mesh.triangleCount();
    std::vector<std::uint64_t> seen;
    std::ostringstream complete;
    ASSERT_TRUE(GetParam()(complete, mesh, MeshUnit::Millimetre, "t", [&](std::uint64_t done, std::uint64_t all) {
        EXPECT_EQ(all, total);
        seen.push_back(done);
        return true;
    }));
    // At least two reports, never decreasing, ending exactly at total.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), total);

    int calls = 0;
    std::ostringstream stopped;
    // The callback returns true once and false on its second call; the writer must then return
    // false without calling it again.
    EXPECT_FALSE(GetParam()(stopped, mesh, MeshUnit::Millimetre, "t", [&](std::uint64_t, std::uint64_t) {
        return ++calls < 2;
    }));
    EXPECT_EQ(calls, 2);
}

// A triangle naming a vertex that does not exist is the mesh maker's fault,
// raised on the caller's thread (the work runs on others).
TEST_P(EveryMeshWriter, RefusesATriangleNamingAMissingVertex)
{
    HeldMesh mesh = test::cube();
    // Vertex 8 is one past the cube's last vertex.
    mesh.triangleList[5].c = 8;
    std::ostringstream out;
    // An empty progress callback is passed, so the writers must cope without one.
    EXPECT_THROW(GetParam()(out, mesh, MeshUnit::Millimetre, "t", {}), LogicError);
}

// A full disk: the writer ends with the stream's error and the safe save
// leaves nothing behind.
TEST_P(EveryMeshWriter, FailingStreamFailsTheSave)
{
    const GridSolid mesh(300, 250);
    test::TempDir dir;
    const std::string path = dir / "full";
    // The temporary ofstream closes at the end of this statement, so "old" is on disk before the
    // save begins.
    std::ofstream(path) << "old";
    EXPECT_THROW(writeFileAtomically(path, [&](std::ostream& out) {
        // With badbit set before the writer starts, every write fails, so writeFileAtomically must
        // throw.
        out.setstate(std::ios::badbit);
        return GetParam()(out, mesh, MeshUnit::Millimetre, "t", {});
    }), std::exception);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old");
    // The listing shows that no temporary file is left beside the untouched original.
    EXPECT_EQ(dir.listing(), "full\n");
}

// Names each case by comparing the parameter against the two writer addresses.
INSTANTIATE_TEST_SUITE_P(Writers, EveryMeshWriter, testing::Values(&write3mf, &writeObj),
                         [](const auto& info) { return info.param == &write3mf ? "ThreeMf" : "Obj"; });

}  // namespace
}  // namespace korvante
