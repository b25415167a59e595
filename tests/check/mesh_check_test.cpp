#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "check/mesh_check.h"
#include "support/temp_dir.h"
#include "support/test_meshes.h"
#include "writers/obj/obj_writer.h"
#include "writers/threemf/threemf_writer.h"

namespace korvante {
namespace {

using test::GridSolid;
using test::HeldMesh;

enum class Format { StlBinary, StlAscii, ThreeMf, Obj };

// An OBJ as any program may write it: our writer refuses coordinates that are
// no number, other programs print them as "nan" or "inf".
std::string plainObjOf(const HeldMesh& mesh)
{
    std::string text;
    char line[128];
    for (const MeshVertex& v : mesh.vertexList) {
        std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", v.x, v.y, v.z);
        text += line;
    }
    for (const MeshTriangle& t : mesh.triangleList) {
        std::snprintf(line, sizeof line, "f %u %u %u\n", t.a + 1, t.b + 1, t.c + 1);
        text += line;
    }
    return text;
}

bool finite(const HeldMesh& mesh)
{
    for (const MeshVertex& v : mesh.vertexList)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return false;
    return true;
}

std::string fileOf(const IndexedMesh& mesh, Format format, const std::string& title = "t")
{
    std::ostringstream out;
    switch (format) {
    case Format::StlBinary: return test::stlBinaryOf(mesh);
    case Format::StlAscii: return test::stlAsciiOf(mesh);
    case Format::ThreeMf: write3mf(out, mesh, MeshUnit::Inch, title); break;
    case Format::Obj: writeObj(out, mesh, MeshUnit::Millimetre, title); break;
    }
    return out.str();
}

std::string fileOf(const HeldMesh& mesh, Format format, const std::string& title = "t")
{
    if (format == Format::Obj && !finite(mesh))
        return plainObjOf(mesh);
    return fileOf(static_cast<const IndexedMesh&>(mesh), format, title);
}

const char* formatName(Format format)
{
    switch (format) {
    case Format::StlBinary: return "STL binary";
    case Format::StlAscii: return "STL ASCII";
    case Format::ThreeMf: return "3MF";
    case Format::Obj: return "OBJ";
    }
    return "";
}

// Two cubes apart: two shells.
HeldMesh twoCubes()
{
    HeldMesh mesh = test::cube(10.0f);
    const HeldMesh other = test::cube(2.0f, {20.0f, 0.0f, 0.0f});
    for (MeshTriangle t : other.triangleList)
        mesh.triangleList.push_back({t.a + 8, t.b + 8, t.c + 8});
    mesh.vertexList.insert(mesh.vertexList.end(), other.vertexList.begin(), other.vertexList.end());
    return mesh;
}

struct Expected {
    bool watertight;
    std::uint64_t triangles, vertices, open, nonManifold, flipped, degenerate, shells;
    double volume;
    std::uint64_t nonFinite = 0;
};

// A closed cube whose vertex 6 has a coordinate that is no number.
HeldMesh cubeWithCoordinate(int axis, float value)
{
    HeldMesh m = test::cube(10.0f);
    float* xyz[3] = {&m.vertexList[6].x, &m.vertexList[6].y, &m.vertexList[6].z};
    *xyz[axis] = value;
    return m;
}

struct MeshCase {
    const char* name;
    std::function<HeldMesh()> make;
    Expected expected;
};

// Each fault of a cube, and what a slicer would find in it.
const MeshCase kMeshCases[] = {
    {"Cube", [] { return test::cube(10.0f); }, {true, 12, 8, 0, 0, 0, 0, 1, 1000.0}},
    {"TwoCubes", twoCubes, {true, 24, 16, 0, 0, 0, 0, 2, 1008.0}},
    {"MissingTriangle",
     [] {
         HeldMesh m = test::cube(10.0f);
         m.triangleList.pop_back();
         return m;
     },
     // the open triangle's three edges; the volume of what is left is no solid's
     {false, 11, 8, 3, 0, 0, 0, 1, std::nan("")}},
    {"FlippedTriangle",
     [] {
         HeldMesh m = test::cube(10.0f);
         std::swap(m.triangleList[4].b, m.triangleList[4].c);
         return m;
     },
     {false, 12, 8, 0, 0, 3, 0, 1, std::nan("")}},
    {"TriangleTwice",
     [] {
         HeldMesh m = test::cube(10.0f);
         m.triangleList.push_back(m.triangleList[0]);
         return m;
     },
     {false, 13, 8, 0, 3, 0, 0, 1, std::nan("")}},
    {"InsideOut",
     [] {
         HeldMesh m = test::cube(10.0f);
         for (MeshTriangle& t : m.triangleList)
             std::swap(t.b, t.c);
         return m;
     },
     // closed, so watertight; the sign tells the faces point inwards
     {true, 12, 8, 0, 0, 0, 0, 1, -1000.0}},
    {"Degenerate",
     [] {
         HeldMesh m = test::cube(10.0f);
         m.vertexList.push_back({5.0f, 0.0f, 0.0f});  // on the edge from vertex 0 to 1
         m.triangleList.push_back({0, 8, 1});          // corners on a line
         m.triangleList.push_back({0, 0, 1});          // two corners at one point
         return m;
     },
     // the flat triangle's edges are used once or three times; the one with a
     // repeated corner takes no part
     {false, 14, 9, 2, 1, 0, 2, 1, 1000.0}},
    // Closed by its edges, but no solid: a slicer cannot place such a point.
    {"NotANumber", [] { return cubeWithCoordinate(0, std::nanf("")); },
     {false, 12, 8, 0, 0, 0, 0, 1, std::nan(""), 1}},
    {"Infinite", [] { return cubeWithCoordinate(2, HUGE_VALF); }, {false, 12, 8, 0, 0, 0, 0, 1, std::nan(""), 1}},
    {"MinusInfinite", [] { return cubeWithCoordinate(1, -HUGE_VALF); },
     {false, 12, 8, 0, 0, 0, 0, 1, std::nan(""), 1}},
};

struct CheckCase {
    Format format;
    const MeshCase* mesh;
};

class MeshCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(MeshCheck, CountsWhatASlicerFinds)
{
    const CheckCase& c = GetParam();
    const HeldMesh mesh = c.mesh->make();
    test::TempDir dir;
    const std::string path = dir.write("mesh", fileOf(mesh, c.format));
    const MeshReport report = checkMeshFile(path);
    const Expected& e = c.mesh->expected;
    EXPECT_EQ(report.format, formatName(c.format));
    EXPECT_EQ(report.watertight, e.watertight);
    EXPECT_EQ(report.triangles, e.triangles);
    EXPECT_EQ(report.vertices, e.vertices);
    EXPECT_EQ(report.openEdges, e.open);
    EXPECT_EQ(report.nonManifoldEdges, e.nonManifold);
    EXPECT_EQ(report.flippedEdges, e.flipped);
    EXPECT_EQ(report.degenerate, e.degenerate);
    EXPECT_EQ(report.shells, e.shells);
    EXPECT_EQ(report.nonFiniteVertices, e.nonFinite);
    EXPECT_EQ(meshReportText("f", report).find("first_non_finite_vertex: ") != std::string::npos,
              e.nonFinite > 0);
    if (!std::isnan(e.volume)) {
        EXPECT_DOUBLE_EQ(report.volume, e.volume);
    }

    // The same file through a pipe says the same.
    std::istringstream pipe(fileOf(mesh, c.format));
    const MeshReport piped = checkMeshStream(pipe, "pipe");
    EXPECT_EQ(meshReportText("f", piped), meshReportText("f", report));
}

std::vector<CheckCase> checkCases()
{
    std::vector<CheckCase> cases;
    for (const Format format : {Format::StlBinary, Format::StlAscii, Format::ThreeMf, Format::Obj})
        for (const MeshCase& mesh : kMeshCases)
            // Our 3MF writer refuses such coordinates and the check welds
            // every format's vertices alike.
            if (format != Format::ThreeMf || mesh.expected.nonFinite == 0)
                cases.push_back({format, &mesh});
    return cases;
}

std::string checkCaseName(const testing::TestParamInfo<CheckCase>& info)
{
    const char* format[] = {"StlBinary", "StlAscii", "ThreeMf", "Obj"};
    return std::string(format[static_cast<int>(info.param.format)]) + info.param.mesh->name;
}

INSTANTIATE_TEST_SUITE_P(Table, MeshCheck, testing::ValuesIn(checkCases()), checkCaseName);

// A larger solid, over several pieces of work in each writer: closed, one
// shell, and the volume of its prisms computed apart.
TEST(MeshCheckGrid, WrittenSolidIsClosedWithItsVolume)
{
    const GridSolid mesh(300, 250);
    test::TempDir dir;
    for (const Format format : {Format::StlBinary, Format::ThreeMf, Format::Obj}) {
        const MeshReport report = checkMeshFile(dir.write("grid", fileOf(mesh, format)));
        EXPECT_TRUE(report.watertight) << formatName(format);
        EXPECT_EQ(report.triangles, mesh.triangleCount());
        EXPECT_EQ(report.vertices, mesh.vertexCount());
        EXPECT_EQ(report.shells, 1u);
        EXPECT_NEAR(report.volume, mesh.prismVolume(), mesh.prismVolume() * 1e-6) << formatName(format);
    }
}

TEST(MeshCheck3mf, ReadsUnitAndTitleWithItsCharacters)
{
    test::TempDir dir;
    const std::string path = dir.write("t.3mf", fileOf(test::cube(), Format::ThreeMf, "Plate <1> & \"2\" 'x'"));
    const MeshReport report = checkMeshFile(path);
    EXPECT_EQ(report.unit, "inch");
    EXPECT_EQ(report.title, "Plate <1> & \"2\" 'x'");
}

// OBJ as other programs write it: quads, texture and normal numbers, numbers
// counted back from the end, comments, other statements.
TEST(MeshCheckObj, ReadsPolygonsAndEveryIndexForm)
{
    const std::string obj = "# a cube of quads\nmtllib x.mtl\no cube\n"
                            "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 0 1\nv 1 0 1\nv 0 1 1\nv 1 1 1\r\n"
                            "vt 0 0\nvn 0 0 1\ns off\n"
                            "f 1 3 4 2\nf 5/1 6/1 8/1 7/1\nf 1//1 2//1 6//1 5//1\n"
                            "f -6/1/1 -2/1/1 -1/1/1 -5/1/1\nf 1 5 7 3\nf 2 4 8 6\n";
    std::istringstream in(obj);
    const MeshReport report = checkMeshStream(in, "quads");
    EXPECT_EQ(report.format, "OBJ");
    EXPECT_TRUE(report.watertight);
    EXPECT_EQ(report.triangles, 12u);
    EXPECT_EQ(report.vertices, 8u);
    EXPECT_DOUBLE_EQ(report.volume, 1.0);
}

// 0 and -0 are one point to a slicer.
// A name longer than what the check looks at first still makes STL ASCII,
// from a file and from a pipe alike.
TEST(MeshCheckStlAscii, ALongSolidNameReads)
{
    std::string text = test::stlAsciiOf(test::cube(10.0f));
    text.replace(0, text.find('\n'), "solid " + std::string(5000, 'n'));
    test::TempDir dir;
    const MeshReport fromFile = checkMeshFile(dir.write("named.stl", text));
    std::istringstream pipe(text);
    const MeshReport fromPipe = checkMeshStream(pipe, "pipe");
    for (const MeshReport& report : {fromFile, fromPipe}) {
        EXPECT_EQ(report.format, "STL ASCII");
        EXPECT_TRUE(report.watertight);
        EXPECT_EQ(report.triangles, 12u);
    }
}

// An endless line on a pipe is refused at a bound instead of taking all
// memory; a long line below it reads.
TEST(MeshCheckObj, ALineBeyondTheBoundIsRefusedByItsNumber)
{
    std::istringstream endless("v 0 0 0\n# " + std::string(3u << 20, 'x') + "\n");
    try {
        checkMeshStream(endless, "pipe");
        FAIL() << "an overlong line was read";
    } catch (const MeshReadError& e) {
        EXPECT_EQ(e.problemId(), ProblemId::MeshLineTooLong);
        EXPECT_EQ(e.path(), "pipe");
        EXPECT_NE(e.problem().find("line 2 "), std::string::npos) << e.problem();
    }
    const std::string cube = fileOf(test::cube(), Format::Obj);
    const std::size_t firstVertex = cube.find("\nv ") + 1;
    std::istringstream comment(cube.substr(0, firstVertex) + "# " + std::string(200000, 'x') + "\n" +
                               cube.substr(firstVertex));
    EXPECT_TRUE(checkMeshStream(comment, "pipe").watertight);
}

TEST(MeshCheckWeld, NegativeZeroIsZero)
{
    HeldMesh mesh = test::cube(1.0f);
    mesh.vertexList.push_back({-0.0f, -0.0f, -0.0f});
    mesh.triangleList[0].a = 8;  // vertex 0 written as -0
    std::istringstream in(test::stlBinaryOf(mesh));
    const MeshReport report = checkMeshStream(in, "zero");
    EXPECT_EQ(report.vertices, 8u);
    EXPECT_TRUE(report.watertight);
}

struct BadFile {
    const char* name;
    std::string bytes;
    const char* problem;  // part of the error's problem
};

class MeshCheckErrors : public testing::TestWithParam<BadFile> {};

TEST_P(MeshCheckErrors, NameTheFileAndTheProblem)
{
    test::TempDir dir;
    const std::string path = dir.write("bad", GetParam().bytes);
    try {
        checkMeshFile(path);
        FAIL() << "no error";
    } catch (const MeshReadError& e) {
        EXPECT_EQ(e.path(), path);
        EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.problem();
    }
}

std::string cutShort(std::string bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

std::string zipWithoutModel()
{
    // A 3MF package whose relationship points to a model it does not hold.
    std::string bytes = fileOf(test::cube(), Format::ThreeMf);
    const std::size_t at = bytes.find("3D/3dmodel.model");
    bytes.replace(at, 16, "3D/elsewhere.xml");  // the local header's name
    const std::size_t central = bytes.find("3D/3dmodel.model", at);
    bytes.replace(central, 16, "3D/elsewhere.xml");
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MeshCheckErrors,
    testing::Values(BadFile{"Empty", "", "is empty"},
                    BadFile{"Text", "hello world\nthis is no mesh\n", "not an STL, 3MF or OBJ"},
                    BadFile{"AsciiTwoVertices",
                            "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                            "endloop\nendfacet\nendsolid x\n",
                            "line 7: a facet with 2 vertices"},
                    BadFile{"AsciiBadNumber",
                            "solid x\nfacet normal 0 0 1\nouter loop\nvertex 0 zero 0\n", "line 4: \"zero\" is not a number"},
                    BadFile{"ObjMissingVertex", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "line 4: vertex 4 does not exist"},
                    BadFile{"ThreeMfCutShort", cutShort(fileOf(test::cube(), Format::ThreeMf), 30), "3MF package"},
                    BadFile{"ThreeMfWithoutModel", zipWithoutModel(), "without a 3D model"},
                    // Bytes a binary STL's count cannot explain, and text of
                    // no mesh format, whatever its length.
                    BadFile{"AllZeros", std::string(4096, '\0'), "not an STL, 3MF or OBJ"},
                    BadFile{"LongText", std::string(100000, 'y'), "not an STL, 3MF or OBJ"}),
    [](const auto& info) { return std::string(info.param.name); });

// A binary STL's header and count, then records of zeros.
std::string binaryStl(std::uint32_t count, std::size_t records)
{
    std::string bytes(80, '\0');
    for (int k = 0; k < 4; ++k)
        bytes += static_cast<char>(count >> (8 * k));
    return bytes + std::string(records * 50, '\0');
}

struct GuessCase {
    const char* name;
    std::function<std::string()> bytes;
    const char* problem;  // part of the error's problem, the same from a file and a pipe
};

void PrintTo(const GuessCase& c, std::ostream* out) { *out << c.name; }

class MeshCheckBinaryGuess : public testing::TestWithParam<GuessCase> {};

// Binary STL has no mark of its own: bytes are taken for one only if they
// hold a hundredth of the records their count names, whether the check can
// ask for their size (a file) or must read them to know it (a pipe).
TEST_P(MeshCheckBinaryGuess, AFileAndAPipeAgree)
{
    const std::string bytes = GetParam().bytes();
    test::TempDir dir;
    std::istringstream pipe(bytes);
    const std::string path = dir.write("bytes", bytes);
    for (const bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "pipe" : "file");
        try {
            piped ? checkMeshStream(pipe, "pipe") : checkMeshFile(path);
            FAIL() << "read as a mesh";
        } catch (const MeshReadError& e) {
            EXPECT_NE(e.problem().find(GetParam().problem), std::string::npos) << e.problem();
        }
    }
}

// Around the hundredth, and around how far a pipe is read ahead (1 MiB).
INSTANTIATE_TEST_SUITE_P(
    Table, MeshCheckBinaryGuess,
    testing::Values(
        GuessCase{"CubeCutShort", [] { return cutShort(test::stlBinaryOf(test::cube()), 60); },
                  "ends after 10 of its 12 triangles"},
        GuessCase{"AHundredth", [] { return binaryStl(1000, 10); }, "ends after 10 of its 1000 triangles"},
        GuessCase{"LessThanAHundredth", [] { return binaryStl(1001, 10); }, "not an STL, 3MF or OBJ"},
        GuessCase{"CountBeyondTheBytes",
                  [] {
                      return std::string(80, '\1') + std::string("\0\xca\x9a\x3b", 4) + std::string(5000, '\2');
                  },
                  "not an STL, 3MF or OBJ"},
        GuessCase{"LargestCount", [] { return binaryStl(0xffffffffu, 3); }, "not an STL, 3MF or OBJ"},
        GuessCase{"AHundredthBeyondTheLookAhead", [] { return binaryStl(5000000, 50000); },
                  "ends after 50000 of its 5000000 triangles"},
        GuessCase{"LessBeyondTheLookAhead", [] { return binaryStl(5000000, 49999); }, "not an STL, 3MF or OBJ"}),
    [](const auto& info) { return std::string(info.param.name); });

// Through a pipe the size is unknown: zeros without end and endless text are
// refused at once instead of being read as a binary STL.
TEST(MeshCheckErrors, PipedZerosAndTextAreNoMesh)
{
    for (const std::string& bytes : {std::string(1u << 20, '\0'), std::string(1u << 20, 'y')}) {
        std::istringstream pipe(bytes);
        EXPECT_THROW(checkMeshStream(pipe, "pipe"), MeshReadError);
    }
    // An empty binary STL, header and a count of 0, is a mesh without triangles.
    std::istringstream empty(std::string(84, '\0'));
    EXPECT_EQ(checkMeshStream(empty, "pipe").triangles, 0u);
}

// The entries of a ZIP package in memory, and a package of such entries.
std::vector<std::pair<std::string, std::string>> entriesOf(const std::string& package)
{
    std::vector<std::pair<std::string, std::string>> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    for (zip_int64_t i = 0; zip && i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string bytes(static_cast<std::size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        entries.emplace_back(stat.name, std::move(bytes));
    }
    if (zip)
        zip_discard(zip);
    zip_error_fini(&error);
    return entries;
}

std::string packageOf(const std::vector<std::pair<std::string, std::string>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : entries)
        zip_file_add(zip, name.c_str(), zip_source_buffer(zip, bytes.data(), bytes.size(), 0), ZIP_FL_OVERWRITE);
    zip_close(zip);
    std::string package;
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    package.resize(static_cast<std::size_t>(zip_source_tell(target)));
    zip_source_seek(target, 0, SEEK_SET);
    zip_source_read(target, package.data(), package.size());
    zip_source_close(target);
    zip_source_free(target);
    zip_error_fini(&error);
    return package;
}

// A small package that unpacks to a model with one endless attribute, to
// endless spaces, or to an endless title: refused at a bound, or kept short,
// in a moment.
TEST(MeshCheck3mf, BombsAreRefusedAndAnEndlessTitleCut)
{
    auto entries = entriesOf(fileOf(test::cube(), Format::ThreeMf, "cube"));
    ASSERT_FALSE(entries.empty());
    auto model = std::find_if(entries.begin(), entries.end(),
                              [](const auto& e) { return e.first.ends_with(".model"); });
    ASSERT_NE(model, entries.end());
    const std::string original = model->second;

    const std::size_t tagEnd = original.find('>', original.find("<model"));
    model->second = original.substr(0, tagEnd) + " huge=\"" + std::string(32u << 20, 'a') + "\"" +
                    original.substr(tagEnd);
    test::TempDir dir;
    try {
        checkMeshFile(dir.write("attribute.3mf", packageOf(entries)));
        FAIL() << "an endless attribute was read";
    } catch (const MeshReadError& e) {
        EXPECT_EQ(e.problemId(), ProblemId::MeshPackageTokenTooLong);
    }

    // Spaces between elements raise no token, but unpack to far more than
    // their packed size.
    model->second = original.substr(0, tagEnd + 1) + std::string(80u << 20, ' ') + original.substr(tagEnd + 1);
    try {
        checkMeshFile(dir.write("bomb.3mf", packageOf(entries)));
        FAIL() << "a part packed a thousand times tighter than any model was read";
    } catch (const MeshReadError& e) {
        EXPECT_EQ(e.problemId(), ProblemId::MeshPackageEntryTooLarge);
    }

    const std::size_t title = original.find(">cube<");
    ASSERT_NE(title, std::string::npos);
    model->second = original.substr(0, title + 1) + std::string(12u << 20, 't') + original.substr(title + 5);
    const MeshReport report = checkMeshFile(dir.write("title.3mf", packageOf(entries)));
    EXPECT_TRUE(report.watertight);
    EXPECT_LE(report.title.size(), 4096u);
    EXPECT_EQ(report.title.substr(0, 3), "ttt");
}

std::string repeated(const std::string& unit, std::size_t times)
{
    std::string out;
    out.reserve(unit.size() * times);
    for (std::size_t k = 0; k < times; ++k)
        out += unit;
    return out;
}

// A cube's package with text put into its model just inside the <model>
// element and into its relationships just inside <Relationships>, and with
// a part no reader looks at of fillerBytes that do not pack.
std::string cubePackageWith(const std::string& inModel, const std::string& inRelationships = "",
                            std::size_t fillerBytes = 0)
{
    auto entries = entriesOf(fileOf(test::cube(), Format::ThreeMf, "cube"));
    for (auto& [entry, text] : entries) {
        const bool model = entry.ends_with(".model");
        if (model || entry.ends_with(".rels")) {
            const std::size_t tagEnd = text.find('>', text.find(model ? "<model" : "<Relationships")) + 1;
            text.insert(tagEnd, model ? inModel : inRelationships);
        }
    }
    if (fillerBytes > 0) {
        std::mt19937 random(21);
        std::string filler(fillerBytes, '\0');
        for (char& c : filler)
            c = static_cast<char>(random());
        entries.emplace_back("Metadata/filler.bin", filler);
    }
    return packageOf(entries);
}

// What the relationships and the model of a cube's package unpack to.
std::size_t cubeXmlBytes()
{
    std::size_t bytes = 0;
    for (const auto& [entry, text] : entriesOf(fileOf(test::cube(), Format::ThreeMf, "cube")))
        if (entry.ends_with(".model") || entry.ends_with(".rels"))
            bytes += text.size();
    return bytes;
}

constexpr std::size_t kUnpackedFloor = std::size_t{16} << 20;

std::string nested(std::size_t levels) { return repeated("<a>", levels) + repeated("</a>", levels); }

struct PackageCase {
    const char* name;
    std::function<std::string()> package;
    ProblemId problem;  // MeshFormatUnknown: none, the package reads as a closed cube
    const char* says;   // part of the problem
};

void PrintTo(const PackageCase& c, std::ostream* out) { *out << c.name; }

class MeshCheck3mfBounds : public testing::TestWithParam<PackageCase> {};

// What a package may unpack to: each bound is reached by a small package, is
// told with its figure, and leaves a model just inside it alone; from a file
// and from a pipe alike.
TEST_P(MeshCheck3mfBounds, HoldAtTheirFigures)
{
    const PackageCase& c = GetParam();
    const std::string package = c.package();
    test::TempDir dir;
    const std::string path = dir.write("package.3mf", package);
    std::istringstream pipe(package);
    for (const bool piped : {false, true}) {
        SCOPED_TRACE(piped ? "pipe" : "file");
        try {
            const MeshReport report = piped ? checkMeshStream(pipe, "pipe") : checkMeshFile(path);
            EXPECT_EQ(c.problem, ProblemId::MeshFormatUnknown) << "read beyond the bound";
            EXPECT_TRUE(report.watertight);
        } catch (const MeshReadError& e) {
            EXPECT_EQ(e.problemId(), c.problem) << e.problem();
            EXPECT_NE(e.problem().find(c.says), std::string::npos) << e.problem();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MeshCheck3mfBounds,
    testing::Values(
        // The model element itself is the first level.
        PackageCase{"NestedToTheBound", [] { return cubePackageWith(nested(255)); }, ProblemId::MeshFormatUnknown, ""},
        PackageCase{"NestedBeyondTheBound", [] { return cubePackageWith(nested(256)); },
                    ProblemId::MeshPackageTooDeep, "more than 256 levels deep at line 2"},
        PackageCase{"NestedRelationships", [] { return cubePackageWith("", nested(300)); },
                    ProblemId::MeshPackageTooDeep, "\"_rels/.rels\""},
        // A small package: its parts together may unpack to the floor.
        PackageCase{"UnpacksToTheFloor",
                    [] { return cubePackageWith(std::string(kUnpackedFloor - cubeXmlBytes(), ' ')); },
                    ProblemId::MeshFormatUnknown, ""},
        PackageCase{"UnpacksAByteBeyondTheFloor",
                    [] { return cubePackageWith(std::string(kUnpackedFloor - cubeXmlBytes() + 1, ' ')); },
                    ProblemId::MeshPackageEntryTooLarge,
                    "\"3D/3dmodel.model\" in the 3MF package unpacks to more than"},
        PackageCase{"TwoPartsBeyondTheFloorTogether",
                    [] { return cubePackageWith(std::string(9u << 20, ' '), std::string(9u << 20, ' ')); },
                    ProblemId::MeshPackageEntryTooLarge, "\"3D/3dmodel.model\""},
        // A package of a little over 1 MiB may unpack to twenty times that.
        PackageCase{"WithinTwentyTimesThePackage",
                    [] { return cubePackageWith(std::string(18u << 20, ' '), "", 1u << 20); },
                    ProblemId::MeshFormatUnknown, ""},
        PackageCase{"BeyondTwentyTimesThePackage",
                    [] { return cubePackageWith(std::string(24u << 20, ' '), "", 1u << 20); },
                    ProblemId::MeshPackageEntryTooLarge, "unpacks to more than"}),
    [](const auto& info) { return std::string(info.param.name); });

// Models as writers pack them, a fifth to a tenth of their size, read
// whole beyond the floor of what a small package may unpack to.
TEST(MeshCheck3mf, AWrittenModelBeyondTheFloorReads)
{
    const GridSolid mesh(320, 260);
    const std::string package = fileOf(mesh, Format::ThreeMf);
    const auto entries = entriesOf(package);
    std::size_t unpacked = 0;
    for (const auto& entry : entries)
        unpacked += entry.second.size();
    ASSERT_GT(unpacked, 16u << 20);
    test::TempDir dir;
    std::istringstream pipe(package);
    for (const MeshReport& report : {checkMeshFile(dir.write("grid.3mf", package)), checkMeshStream(pipe, "pipe")}) {
        EXPECT_TRUE(report.watertight);
        EXPECT_EQ(report.triangles, mesh.triangleCount());
    }
}

struct PipedPackageCase {
    const char* name;
    std::size_t fillerBytes;
    std::function<std::uint64_t(std::uint64_t packageBytes)> cap;
    bool refused;
};

void PrintTo(const PipedPackageCase& c, std::ostream* out) { *out << c.name; }

class MeshCheckPipedPackage : public testing::TestWithParam<PipedPackageCase> {};

// A piped package is held in memory up to the cap and refused beyond it,
// with the cap named; a file of any size is read from the disk.
TEST_P(MeshCheckPipedPackage, IsHeldUpToTheCap)
{
    const PipedPackageCase& c = GetParam();
    const std::string package =
        c.fillerBytes ? cubePackageWith("", "", c.fillerBytes) : fileOf(test::cube(), Format::ThreeMf);
    MeshCheckLimits limits;
    limits.pipedPackageBytes = c.cap(package.size());
    std::istringstream pipe(package);
    try {
        const MeshReport report = checkMeshStream(pipe, "pipe", limits);
        EXPECT_FALSE(c.refused) << "a package over the cap was read";
        EXPECT_TRUE(report.watertight);
    } catch (const MeshReadError& e) {
        EXPECT_TRUE(c.refused) << e.problem();
        EXPECT_EQ(e.problemId(), ProblemId::MeshPipedPackageTooLarge);
        EXPECT_NE(e.problem().find("larger than " + std::to_string(limits.pipedPackageBytes) + " bytes"),
                  std::string::npos)
            << e.problem();
    }
    test::TempDir dir;
    EXPECT_TRUE(checkMeshFile(dir.write("package.3mf", package), limits).watertight);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MeshCheckPipedPackage,
    testing::Values(
        PipedPackageCase{"AByteOver", 0, [](std::uint64_t bytes) { return bytes - 1; }, true},
        PipedPackageCase{"AtTheCap", 0, [](std::uint64_t bytes) { return bytes; }, false},
        // Over the cap in the third block of a mebibyte.
        PipedPackageCase{"SeveralBlocksOver", 5u << 19, [](std::uint64_t) { return std::uint64_t{2} << 20; }, true},
        PipedPackageCase{"SeveralBlocksAtTheCap", 5u << 19, [](std::uint64_t bytes) { return bytes; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshCheckErrors, MissingFileCarriesTheSystemReason)
{
    test::TempDir dir;
    try {
        checkMeshFile(dir / "none.stl");
        FAIL() << "no error";
    } catch (const MeshReadError& e) {
        EXPECT_EQ(e.systemError(), std::errc::no_such_file_or_directory);
    }
}

}  // namespace
}  // namespace korvante
