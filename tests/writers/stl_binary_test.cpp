#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "stl_grid_pieces.h"
#include "writers/stl/stl_binary_writer.h"
#include "writers/stl/stl_facets.h"
#include "stl_pieces.h"

namespace korvante {
namespace {

std::string records(const Quad3D& q)
{
    std::ostringstream out;
    stlBinaryAddSurface(out, q);
    return out.str();
}

// Little-endian IEEE single bytes, spelled out for the expected records.
std::string le32(std::uint32_t bits)
{
    return {static_cast<char>(bits), static_cast<char>(bits >> 8), static_cast<char>(bits >> 16),
            static_cast<char>(bits >> 24)};
}

std::uint32_t u32At(const std::string& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return v;
}

float floatAt(const std::string& bytes, std::size_t offset)
{
    const std::uint32_t bits = u32At(bytes, offset);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

constexpr std::uint32_t kZero = 0x00000000, kOne = 0x3F800000, kTwo = 0x40000000;

TEST(StlBinary, HeaderIsTheNameAndBlanksNotSolid)
{
    std::array<char, 80> header;
    header.fill('\0');
    stlBinaryHeader(header);
    const std::string text(header.data(), header.size());
    EXPECT_EQ(text, "STL Binary KORVANTE Tobrin" + std::string(54, ' '));
    EXPECT_NE(text.rfind("solid", 0), 0u);
}

TEST(StlBinary, CountIsLittleEndian)
{
    const auto bytes = stlBinaryCountBytes(0x01020304u);
    EXPECT_EQ(std::string(bytes.data(), 4), std::string("\x04\x03\x02\x01", 4));
}

TEST(StlBinary, FlatPieceGivesTwoRecordsOfTheWorkedExample)
{
    const Quad3D q{{0, 1, 2}, {1, 1, 2}, {0, 0, 2}, {1, 0, 2}};
    const std::string attribute(2, '\0');
    const std::string normal = le32(kZero) + le32(kZero) + le32(kOne);
    const std::string p1 = le32(kZero) + le32(kOne) + le32(kTwo);
    const std::string p2 = le32(kOne) + le32(kOne) + le32(kTwo);
    const std::string p3 = le32(kZero) + le32(kZero) + le32(kTwo);
    const std::string p4 = le32(kOne) + le32(kZero) + le32(kTwo);
    const std::string expected =
        normal + p1 + p3 + p4 + attribute + normal + p1 + p4 + p2 + attribute;
    ASSERT_EQ(expected.size(), 100u);
    EXPECT_EQ(records(q), expected);
}

// Values a float cannot hold go to the nearest float.
TEST(StlBinary, CoordinatesRoundToTheNearestFloat)
{
    // 2^24 + 1 lies halfway between two floats: the even one, 2^24, wins.
    // A negative zero is no negative number here either.
    const Quad3D q{{0.1, 1.0 / 3.0, 16777217.0}, {1, 1, 0}, {-0.0, -0.0, -0.0}, {1, 0, 0}};
    const std::string bytes = records(q);
    EXPECT_EQ(u32At(bytes, 12), 0x3DCCCCCDu);  // 0.1
    EXPECT_EQ(u32At(bytes, 16), 0x3EAAAAABu);  // 1/3
    EXPECT_EQ(u32At(bytes, 20), 0x4B800000u);  // 16777216
    EXPECT_EQ(bytes.substr(24, 12), std::string(12, '\0'));  // P3
}

struct NormalCase {
    const char* name;
    Quad3D quad;
    float a[3];
    float b[3];
};

class StlBinaryNormals : public testing::TestWithParam<NormalCase> {};

TEST_P(StlBinaryNormals, EachFacetGetsItsOwnUnitNormal)
{
    const NormalCase& c = GetParam();
    const std::string bytes = records(c.quad);
    ASSERT_EQ(bytes.size(), 100u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(floatAt(bytes, 4 * i), c.a[i]) << "facet A, component " << i;
        EXPECT_FLOAT_EQ(floatAt(bytes, 50 + 4 * i), c.b[i]) << "facet B, component " << i;
    }
    EXPECT_EQ(bytes.substr(48, 2), std::string(2, '\0'));
    EXPECT_EQ(bytes.substr(98, 2), std::string(2, '\0'));
}

constexpr float kHalfRoot2 = 0.70710678f;

INSTANTIATE_TEST_SUITE_P(
    Table, StlBinaryNormals,
    testing::Values(
        NormalCase{"NonPlanar",
                   {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 1}},
                   {-kHalfRoot2, 0, kHalfRoot2},
                   {0, kHalfRoot2, kHalfRoot2}},
        NormalCase{"ZeroAreaFacetA",
                   {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, -1, 0}},
                   {0, 0, 0},
                   {0, 0, 1}},
        NormalCase{"StretchedPieceStillUnitLength",
                   {{0, 1000, 0}, {0.001, 1000, 0}, {0, 0, 0}, {0.001, 0, 0}},
                   {0, 0, 1},
                   {0, 0, 1}}),
    [](const testing::TestParamInfo<NormalCase>& info) { return info.param.name; });

// Both normals of a piece are made at once; they must be facetNormal's to
// the bit, the degenerate ones included, for a file to stay as it was.
TEST(StlBinary, PieceNormalsAreFacetNormalsBitForBit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Quad3D> quads = {
        {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, -1, 0}},           // facet A without area
        {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}, {2, 2, 2}},             // a point
        {{-0.0, 0, -0.0}, {0, -0.0, 0}, {-0.0, -0.0, 0}, {0, 0, -0.0}},
        {{0, 1, nan}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}},
        {{0, 1, 0}, {1, 1, inf}, {0, 0, 0}, {1, 0, 0}},
        {{0, 1e-200, 0}, {1e-200, 1e-200, 0}, {0, 0, 1e-200}, {1e-200, 0, 0}},  // squares underflow
        {{0, 1e200, 0}, {1e200, 1e200, 0}, {0, 0, 1e200}, {1e200, 0, 0}},       // squares overflow
    };
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::uniform_int_distribution<int> gray(0, 255);
    for (int i = 0; i < 20000; ++i) {
        Quad3D q;
        for (Point3D* p : {&q.p1, &q.p2, &q.p3, &q.p4})
            *p = {coordinate(random), coordinate(random), coordinate(random)};
        quads.push_back(q);
        // A relief piece: a pitch apart in X and Y, heights in gray steps.
        const double x0 = coordinate(random), y0 = coordinate(random);
        const double x1 = x0 + 0.1f, y1 = y0 - 0.1f;
        quads.push_back({{x0, y0, gray(random) / 51.0}, {x1, y0, gray(random) / 51.0},
                         {x0, y1, gray(random) / 51.0}, {x1, y1, gray(random) / 51.0}});
    }
    int mismatches = 0;
    for (const Quad3D& q : quads) {
        Point3D a, b;
        stlPieceNormals(q, a, b);
        const Point3D wantA = facetNormal(q.p1, q.p3, q.p4);
        const Point3D wantB = facetNormal(q.p1, q.p4, q.p2);
        if ((std::memcmp(&a, &wantA, sizeof a) != 0 || std::memcmp(&b, &wantB, sizeof b) != 0) &&
            ++mismatches <= 5)
            ADD_FAILURE() << "piece from (" << q.p1.x << ", " << q.p1.y << ", " << q.p1.z << ")";
    }
    EXPECT_EQ(mismatches, 0);
}

using test::fromGrid;
using test::smallGrid;

// Pieces by row, pieces one by one whether or not their corners are the
// tables' values, and box faces: every way gives the plain records, in the
// order the pieces came, across more pieces than one batch holds.
TEST(StlBinaryWriter, EveryWayGivesThePlainRecordsInOrder)
{
    const ReliefGrid grid = smallGrid();
    const PieceRef flat{0, 1, 0, 50, 50, 50, 50};
    const PieceRef merged{1, 3, 1, 0, 255, 128, 7};
    const PieceRef outside{2, 4, 1, 1, 2, 3, 4};  // column 4 is not in the tables
    Quad3D moved = fromGrid(grid, merged);
    moved.p4.z += 1e-9;  // not what the tables say
    const Quad3D face{{-3, 2, 0}, {-3, -0.0, 0}, {-3, 2, -5}, {-3, -0.0, -5}};

    const std::vector<PieceRef> row = test::longRow(30000);

    std::ostringstream out;
    StlBinaryWriter writer(out);
    writer.beginPass(grid);
    writer.addReliefPiece(fromGrid(grid, flat), flat);
    writer.addReliefRow(row);
    writer.addReliefPiece(moved, merged);
    writer.addReliefPiece(fromGrid(grid, merged), outside);
    writer.addReliefRow(std::span<const PieceRef>(&merged, 1));
    writer.addSurface(face);
    EXPECT_EQ(writer.finish(), 2u * (row.size() + 5));

    std::string expected = records(fromGrid(grid, flat));
    for (const PieceRef& ref : row)
        expected += records(fromGrid(grid, ref));
    for (const Quad3D& q : {moved, fromGrid(grid, merged), fromGrid(grid, merged), face})
        expected += records(q);
    EXPECT_TRUE(out.str() == expected);
}

// A row is taken by origin alone, so one naming columns, rows or levels
// beyond the tables is refused instead of read past them.
TEST(StlBinaryWriter, RowOutsideTheTablesIsRefused)
{
    const ReliefGrid grid = smallGrid();
    for (const PieceRef& bad : test::refsOutsideSmallGrid()) {
        std::ostringstream out;
        StlBinaryWriter writer(out);
        writer.beginPass(grid);
        const PieceRef row[] = {PieceRef{0, 1, 0}, bad};
        EXPECT_THROW(writer.addReliefRow(row), LogicError) << bad.c0 << " " << bad.c1 << " " << bad.r;
    }
    std::ostringstream out;
    StlBinaryWriter withoutTables(out);
    const PieceRef good{0, 1, 0};
    EXPECT_THROW(withoutTables.addReliefRow(std::span<const PieceRef>(&good, 1)), LogicError);
}

// Levels are checked against the Z table of the pass, whatever its size: a
// level count that is no power of two too, where the corners of a row can
// together have more bits than the largest level.
TEST(StlBinaryWriter, LevelsBeyondTheZTableAreRefusedAtAnyLevelCount)
{
    struct Case {
        int levels;
        std::vector<int> samples;  // g1 of the pieces of one row; g2..g4 are 0
        bool refused;
    };
    const Case cases[] = {
        {65536, {0, 65535, 40000}, false},
        {1000, {512, 256, 999}, false},  // 1023 in their bits, each inside
        {1000, {512, 1000}, true},
        {1000, {0, 65535}, true},
        {4096, {4095, 1}, false},
        {4096, {4096}, true},
    };
    for (const Case& c : cases) {
        ReliefGrid grid = smallGrid();
        grid.z.resize(static_cast<std::size_t>(c.levels), 1.5);
        std::vector<PieceRef> row;
        for (const int s : c.samples)
            row.push_back(PieceRef{0, 1, 0, static_cast<std::uint16_t>(s), 0, 0, 0});
        std::ostringstream out;
        StlBinaryWriter writer(out);
        writer.beginPass(grid);
        if (c.refused) {
            EXPECT_THROW(writer.addReliefRow(row), LogicError) << c.levels << " levels";
        } else {
            writer.addReliefRow(row);
            EXPECT_EQ(writer.finish(), 2u * row.size()) << c.levels << " levels";
            std::string expected;
            for (const PieceRef& ref : row)
                expected += records(fromGrid(grid, ref));
            EXPECT_TRUE(out.str() == expected) << c.levels << " levels";
        }
    }
}

}  // namespace
}  // namespace korvante
