#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "writers/stl/stl_binary.h"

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

}  // namespace
}  // namespace korvante
