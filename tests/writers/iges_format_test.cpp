// record formats of IGES files: strings, reals and the cut into lines.
#include <gtest/gtest.h>

#include <locale>
#include <random>
#include <string>

#include "relief/errors.h"
#include "writers/iges/iges_format.h"

namespace korvante {
namespace {

TEST(IgesFormat, HollerithCountsBytesAndLeavesEmptyTextEmpty)
{
    const struct {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"Vuvavivezadu", "12HVuvavivezadu"},
        {"Gr\xC3\xBCn", "5HGr\xC3\xBCn"},  // five bytes, four letters
        {"a,b;c", "5Ha,b;c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(igesHollerith(c.text), c.expected) << c.text;
}

TEST(IgesFormat, RealsAreFixedWithDecimalsAndD0)
{
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {1.5, 4, "1.5000D0"},       {0.0, 4, "0.0000D0"},      {12.5, 4, "12.5000D0"},
        {-0.25, 4, "-0.2500D0"},    {12.25, 0, "12D0"},        {3.0, 0, "3D0"},
        {-0.0, 4, "0.0000D0"},      {-0.0, 0, "0D0"},          {123.4567, 4, "123.4567D0"},
        {1.5, 9, "1.500000000D0"},  {2.0 / 3.0, 4, "0.6667D0"}, {-7.0, 1, "-7.0D0"},
        {10000.0, 2, "10000.00D0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(igesReal(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
        std::string appended = "x";
        appendIgesReal(appended, c.value, c.decimals);
        EXPECT_EQ(appended, std::string("x") + c.expected + ",");
    }
    EXPECT_THROW(igesReal(1.0, 10), LogicError);
    EXPECT_THROW(igesReal(1.0, -1), LogicError);
}

struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(IgesFormat, RealsKeepThePointUnderACommaLocale)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string written = igesReal(0.25, 4);
    std::locale::global(previous);
    EXPECT_EQ(written, "0.2500D0");
}

TEST(IgesFormat, ParameterLinesOfTheFirstEntity)
{
    const std::string text =
        "128,1,1,1,1,0,0,1,0,0,0.0D0,0.0D0,1.0D0,1.0D0,0.0D0,0.0D0,1.0D0,1.0D0,1.0D0,1.0D0,1.0D0,"
        "1.0D0,0.0000D0,0.0000D0,1.5000D0,0.2500D0,0.0000D0,1.5000D0,0.0000D0,0.2500D0,2.0000D0,"
        "0.2500D0,0.2500D0,1.7500D0,0.0D0,1.0D0,0.0D0,1.0D0;";
    const std::string expected =
        "128,1,1,1,1,0,0,1,0,0,0.0D0,0.0D0,1.0D0,1.0D0,0.0D0,0.0D0,1.0D0,       1P      1\r\n"
        "1.0D0,1.0D0,1.0D0,1.0D0,1.0D0,0.0000D0,0.0000D0,1.5000D0,              1P      2\r\n"
        "0.2500D0,0.0000D0,1.5000D0,0.0000D0,0.2500D0,2.0000D0,0.2500D0,        1P      3\r\n"
        "0.2500D0,1.7500D0,0.0D0,1.0D0,0.0D0,1.0D0;                             1P      4";
    std::int64_t counter = 0;
    EXPECT_EQ(igesSplitLines(text, 'P', counter, 1), expected);
    EXPECT_EQ(counter, 4);

    // The streaming form makes the same lines, each with its line end.
    std::string streamed;
    EXPECT_EQ(appendParameterLines(streamed, text, 1, 1), 4);
    EXPECT_EQ(streamed, expected + "\r\n");
    EXPECT_EQ(countParameterLines(text), 4);
}

// The streaming form keeps the reference cut for numbers of every width,
// up to the largest a section can reach, and for the first entity's text.
TEST(IgesFormat, ParameterLinesMatchTheReferenceCutForAnyNumbers)
{
    const std::string text =
        "128,1,1,1,1,0,0,1,0,0,0.0D0,0.0D0,1.0D0,1.0D0,0.0D0,0.0D0,1.0D0,1.0D0,1.0D0,1.0D0,1.0D0,"
        "1.0D0,-12345.123456789D0,0.000000001D0,1.5D0,0.2500D0,0.0000D0,1.5000D0,0.0000D0,0.25D0,"
        "2.0000D0,0.2500D0,0.2500D0,1.7500D0,0.0D0,1.0D0,0.0D0,1.0D0;";
    const struct {
        std::int64_t pointer;
        std::int64_t first;
    } cases[] = {{1, 1}, {9, 95}, {12345, 999990}, {9999997, 9999994}};
    for (const auto& c : cases) {
        std::int64_t counter = c.first - 1;
        const std::string reference = igesSplitLines(text, 'P', counter, c.pointer) + "\r\n";
        std::string streamed = "kept";
        EXPECT_EQ(appendParameterLines(streamed, text, c.pointer, c.first), counter - c.first + 1);
        EXPECT_EQ(streamed, "kept" + reference) << c.pointer << " " << c.first;
    }
}

// Texts whose delimiters fall anywhere, also on both sides of the middle
// of the data columns and at their ends, are cut as the reference cuts them,
// the numbers counting on across the widths of a carry.
TEST(IgesFormat, ParameterLinesOfAnyTextMatchTheReferenceCut)
{
    std::mt19937 random(11);
    const char alphabet[] = "0123456789.D-,,;";
    for (int i = 0; i < 3000; ++i) {
        std::string text(static_cast<std::size_t>(random() % 400) + 1, ' ');
        const std::size_t letters = i % 3 == 0 ? 12 : sizeof alphabet - 1;  // some with no delimiter
        for (char& c : text)
            c = alphabet[random() % letters];
        text.back() = ';';
        const std::int64_t pointer = 1 + static_cast<std::int64_t>(random() % 9999999);
        const std::int64_t first = i % 2 == 0 ? 9999990 - i % 7 : 1 + static_cast<std::int64_t>(random() % 1000);
        std::int64_t counter = first - 1;
        const std::string reference = igesSplitLines(text, 'P', counter, pointer) + "\r\n";
        std::string streamed;
        ASSERT_EQ(appendParameterLines(streamed, text, pointer, first), counter - first + 1) << text;
        ASSERT_EQ(streamed, reference) << text;
        ASSERT_EQ(countParameterLines(text), counter - first + 1);
    }
}

// Written into a buffer, right-justified numbers are those appended to a
// text, also when a number is wider than its columns.
TEST(IgesFormat, RightJustifiedInABufferAsInAText)
{
    for (const std::int64_t value : {0LL, 7LL, 10LL, 99LL, 100LL, 1234567LL, 9999999LL, 12345678LL,
                                     1234567890123LL, 9999999999999999LL, 10000000000000000LL,
                                     9223372036854775807LL}) {
        for (const int width : {1, 7, 8, 16, 17, 24}) {
            std::string appended = "x";
            appendRightJustified(appended, value, width);
            char buffer[32] = {'x'};
            const char* end = putRightJustified(buffer + 1, value, width);
            EXPECT_EQ(std::string(static_cast<const char*>(buffer), end), appended) << value << " in " << width;
        }
    }
}

TEST(IgesFormat, DirectoryAndTerminateItemsAreCutAtFullWidth)
{
    std::int64_t d = 2;
    const std::string item =
        "     128       5       0       1       0       0       0       000000000"
        "     128       0       8       4       0                               0";
    EXPECT_EQ(igesSplitLines(item, 'D', d),
              "     128       5       0       1       0       0       0       000000000D      3\r\n"
              "     128       0       8       4       0                               0D      4");
    EXPECT_EQ(d, 4);

    std::int64_t t = 0;
    EXPECT_EQ(igesSplitLines("S      1G      5D      4P      8", 'T', t),
              "S      1G      5D      4P      8                                        T      1");
}

TEST(IgesFormat, DelimiterRuleAcceptsOnlyTheSecondHalf)
{
    // A delimiter at position 32 of 64 data columns ends the line there; one
    // at position 31 is too early, so the line is cut at the full width.
    const struct {
        std::string text;
        std::string firstData;
    } cases[] = {
        {std::string(31, 'a') + "," + std::string(40, 'b') + ";", std::string(31, 'a') + ","},
        {std::string(30, 'a') + "," + std::string(41, 'b') + ";",
         std::string(30, 'a') + "," + std::string(33, 'b')},
    };
    for (const auto& c : cases) {
        std::int64_t counter = 0;
        const std::string lines = igesSplitLines(c.text, 'P', counter, 7);
        const std::string first = lines.substr(0, lines.find("\r\n"));
        ASSERT_EQ(first.size(), 80u);
        EXPECT_EQ(first.substr(0, 64), c.firstData + std::string(64 - c.firstData.size(), ' '));
        EXPECT_EQ(first.substr(64), "       7P      1");
        EXPECT_EQ(counter, 2);
    }
}

TEST(IgesFormat, OnlyParameterEndsCutAStringHoldingDelimiters)
{
    // "a,b" sits inside a string in the second half of the line: the plain
    // rule cuts after its comma, the parameter-aware rule at the full width.
    const std::string text = std::string(30, 'x') + ",38H" + std::string(28, 'y') + "a,b" +
                             std::string(7, 'z') + ";";
    ASSERT_EQ(text.size(), 73u);
    std::int64_t plain = 0, aware = 0;
    const std::string cutAnywhere = igesSplitLines(text, 'G', plain);
    const std::string cutAtEnds = igesSplitLines(text, 'G', aware, 0, {30, 72});
    EXPECT_EQ(cutAnywhere.substr(0, 72), text.substr(0, 64) + std::string(8, ' '));
    EXPECT_EQ(cutAtEnds.substr(0, 80), text.substr(0, 72) + "G      1");
    EXPECT_EQ(cutAtEnds.substr(80), "\r\n;" + std::string(71, ' ') + "G      2");
    EXPECT_EQ(aware, 2);
}

}  // namespace
}  // namespace korvante
