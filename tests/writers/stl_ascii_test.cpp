#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "stl_test_files.h"
#include "stl_pieces.h"

namespace korvante {
namespace {

std::string block(const Quad3D& q, int decimals)
{
    std::ostringstream out;
    stlAsciiAddSurface(out, q, decimals);
    return out.str();
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

// A flat piece at height 2, one unit square.
const Quad3D kFlat{{0, 1, 2}, {1, 1, 2}, {0, 0, 2}, {1, 0, 2}};

const char kFlatBlock[] =
    "facet normal 0.000E+000 0.000E+000 1.000E+000\r\n"
    "outer loop \r\n"
    "vertex 0.000E+000 1.000E+000 2.000E+000\r\n"
    "vertex 0.000E+000 0.000E+000 2.000E+000\r\n"
    "vertex 1.000E+000 0.000E+000 2.000E+000\r\n"
    "endloop\r\n"
    "endfacet\r\n"
    "facet normal 0.000E+000 0.000E+000 1.000E+000\r\n"
    "outer loop \r\n"
    "vertex 0.000E+000 1.000E+000 2.000E+000\r\n"
    "vertex 1.000E+000 0.000E+000 2.000E+000\r\n"
    "vertex 1.000E+000 1.000E+000 2.000E+000\r\n"
    "endloop\r\n"
    "endfacet\r\n";

TEST(StlAscii, FirstAndLastLine)
{
    EXPECT_STREQ(stlAsciiSolidLine(), "solid KORVANTE");
    EXPECT_STREQ(stlAsciiEndSolidLine(), "endsolid Tobrin");
}

TEST(StlAscii, FlatPieceGivesTheWorkedExampleByteForByte)
{
    EXPECT_EQ(block(kFlat, 4), kFlatBlock);
}

// The facets, their order and their normals, by hand: A = P1 P3 P4 and
// B = P1 P4 P2, normal = (V2 - V1) x (V3 - V1) / length.
struct FacetCase {
    const char* name;
    Quad3D quad;
    int decimals;
    std::vector<std::string> expected;  // lines 1, 3, 4, 5, 8, 10, 11, 12
};

class StlAsciiFacets : public testing::TestWithParam<FacetCase> {};

TEST_P(StlAsciiFacets, NormalsAndVertices)
{
    const FacetCase& c = GetParam();
    const std::vector<std::string> lines = splitLines(block(c.quad, c.decimals));
    ASSERT_EQ(lines.size(), 14u);
    const std::vector<std::string> got{lines[0], lines[2], lines[3],  lines[4],
                                       lines[7], lines[9], lines[10], lines[11]};
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(lines[1], "outer loop ");
    EXPECT_EQ(lines[8], "outer loop ");
    EXPECT_EQ(lines[5], "endloop");
    EXPECT_EQ(lines[12], "endloop");
    EXPECT_EQ(lines[6], "endfacet");
    EXPECT_EQ(lines[13], "endfacet");
}

INSTANTIATE_TEST_SUITE_P(
    Table, StlAsciiFacets,
    testing::Values(
        // P4 lifted: A's normal (-1, 0, 1) / sqrt 2, B's (0, 1, 1) / sqrt 2.
        FacetCase{"NonPlanar",
                  {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 1}},
                  4,
                  {"facet normal -7.071E-001 0.000E+000 7.071E-001",
                   "vertex 0.000E+000 1.000E+000 0.000E+000",
                   "vertex 0.000E+000 0.000E+000 0.000E+000",
                   "vertex 1.000E+000 0.000E+000 1.000E+000",
                   "facet normal 0.000E+000 7.071E-001 7.071E-001",
                   "vertex 0.000E+000 1.000E+000 0.000E+000",
                   "vertex 1.000E+000 0.000E+000 1.000E+000",
                   "vertex 1.000E+000 1.000E+000 0.000E+000"}},
        // P3 = P1: facet A has no area and no direction.
        FacetCase{"ZeroArea",
                  {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, -1, 0}},
                  4,
                  {"facet normal 0.000E+000 0.000E+000 0.000E+000",
                   "vertex 0.000E+000 0.000E+000 0.000E+000",
                   "vertex 0.000E+000 0.000E+000 0.000E+000",
                   "vertex 1.000E+000 -1.000E+000 0.000E+000",
                   "facet normal 0.000E+000 0.000E+000 1.000E+000",
                   "vertex 0.000E+000 0.000E+000 0.000E+000",
                   "vertex 1.000E+000 -1.000E+000 0.000E+000",
                   "vertex 1.000E+000 0.000E+000 0.000E+000"}},
        // Negative numbers keep their sign, positive ones get no blank; a
        // box wall facing -X with negative zeros in it; two digits at 0.
        FacetCase{"NegativeAtZeroDecimals",
                  {{-2, 3, -0.0}, {-2, -3, -0.0}, {-2, 3, -1.5}, {-2, -3, -1.5}},
                  0,
                  {"facet normal -1.0E+000 0.0E+000 0.0E+000",
                   "vertex -2.0E+000 3.0E+000 0.0E+000",
                   "vertex -2.0E+000 3.0E+000 -1.5E+000",
                   "vertex -2.0E+000 -3.0E+000 -1.5E+000",
                   "facet normal -1.0E+000 0.0E+000 0.0E+000",
                   "vertex -2.0E+000 3.0E+000 0.0E+000",
                   "vertex -2.0E+000 -3.0E+000 -1.5E+000",
                   "vertex -2.0E+000 -3.0E+000 0.0E+000"}}),
    [](const testing::TestParamInfo<FacetCase>& info) { return info.param.name; });

// Without negative numbers a facet takes 154 + 12 n bytes, the figure the
// size estimate is built on.
TEST(StlAscii, FacetSizeMatchesTheEstimateForEveryDecimals)
{
    const Quad3D q{{0.5, 7, 1.25}, {3, 7, 0}, {0.5, 2, 2}, {3, 2, 0.125}};
    for (int n = 2; n <= 9; ++n)
        EXPECT_EQ(block(q, n).size(), 2u * (154 + 12 * n)) << n << " decimals";
}

// A numpunct that writes decimal commas, for C++ streams that honour locales.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

// A C library locale with a decimal comma: an installed one, or else a
// numbers-only locale compiled into the scratch folder by localedef. empty
// when neither works.
std::string useCommaCLocale(const test::TempDir& dir)
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name))
            return name;
    test::writeFile(dir.file("comma.def"),
                    "LC_NUMERIC\n"
                    "decimal_point \"<U002C>\"\n"
                    "thousands_sep \"<U002E>\"\n"
                    "grouping 3;3\n"
                    "END LC_NUMERIC\n");
    const std::string command = "localedef -c -i '" + dir.file("comma.def") +
                                "' -f ANSI_X3.4-1968 '" + dir.file("xx_COMMA") +
                                "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == -1)
        return {};
    ::setenv("LOCPATH", dir.path().c_str(), 1);
    const bool ok = std::setlocale(LC_NUMERIC, "xx_COMMA") != nullptr;
    ::unsetenv("LOCPATH");
    return ok ? "xx_COMMA" : std::string{};
}

TEST(StlAscii, DecimalCommaLocaleStillWritesPoints)
{
    test::TempDir dir;
    const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
    const std::locale previousCxx = std::locale::global(std::locale(std::locale(), new CommaPoint));

    const std::string cLocale = useCommaCLocale(dir);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    std::ostringstream cxxProbe;
    cxxProbe << 1.5;

    std::ostringstream out;
    out.imbue(std::locale());
    stlAsciiAddSurface(out, kFlat, 4);
    const Quad3D q{{-0.0125, 250, 1.5}, {1, 250, 1.5}, {-0.0125, 0, 1.5}, {1, 0, 1.5}};
    stlAsciiAddSurface(out, q, 4);

    std::setlocale(LC_NUMERIC, previousC.c_str());
    std::locale::global(previousCxx);

    // The environment really did use commas, or the test proves nothing.
    EXPECT_EQ(cxxProbe.str(), "1,5");
    if (!cLocale.empty())
        EXPECT_STREQ(probe, "1,5") << cLocale;
    else
        std::printf("no decimal-comma C locale here; only the C++ locale was changed\n");

    const std::string text = out.str();
    EXPECT_EQ(text.substr(0, sizeof kFlatBlock - 1), kFlatBlock);
    EXPECT_NE(text.find("vertex -1.250E-002 2.500E+002 1.500E+000\r\n"), std::string::npos);
    EXPECT_EQ(text.find(','), std::string::npos);
}

}  // namespace
}  // namespace korvante
