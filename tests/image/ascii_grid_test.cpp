// ESRI ASCII grids: told by their header, whatever the file is called; the
// heights spread over 65,536 levels, no-data cells marked; a header or a
// height that makes no sense refused with the line it is on.
#include <gtest/gtest.h>

#include "image/load_picture.h"
#include "refusal_checks.h"
#include "relief/errors.h"
#include "support/height_files.h"

namespace korvante::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the characters as bytes, without any terminator.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The shared header: 3 columns, 2 rows, a lower-left corner, cells of 25, and -9999 marking no
// data.
const std::string kHeader =
    "ncols 3\nnrows 2\nxllcorner 1000.5\nyllcorner 2000\ncellsize 25\nNODATA_value -9999\n";

// levels lists the expected sample of each cell row by row: cell i is column i % 3 of row i / 3.
struct GridCase {
    const char* name;
    std::string text;
    std::vector<Sample> levels;
    bool noData;
    double lowest;
    double highest;
    double cellSize;
};

class AsciiGrids : public ::testing::TestWithParam<GridCase> {};

// The file is named grid.asc, but the reader is chosen by the content; the last test below shows a
// .txt name working too.
TEST_P(AsciiGrids, SpreadTheirHeightsOverTheLevels)
{
    const GridCase& c = GetParam();
    const Picture picture = decodePicture(bytesOf(c.text), "grid.asc");
    ASSERT_EQ(picture.raster.width(), 3);
    ASSERT_EQ(picture.raster.height(), 2);
    EXPECT_EQ(picture.levelCount(), 65536);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(picture.raster.at(i % 3, i / 3), c.levels[static_cast<std::size_t>(i)]) << "cell " << i;
    EXPECT_EQ(picture.raster.hasNoData(), c.noData);
    ASSERT_TRUE(picture.grid);
    EXPECT_DOUBLE_EQ(picture.grid->lowest, c.lowest);
    EXPECT_DOUBLE_EQ(picture.grid->highest, c.highest);
    // Exact comparison, since 25, 0.5 and 2 are all exact in binary.
    EXPECT_EQ(picture.grid->cellSize, c.cellSize);
}

// Without no-data the heights are spread over 0..65535 and rounded: 150 in 100..300 gives 0.25 ·
// 65535 = 16383.75, stored as 16384. With no-data, 65535 is kept for the marked cells and heights
// use 0..65534: 12.5 in 10..20 gives 0.25 · 65534 = 16383.5, stored as 16384. The last two cases
// show CRLF endings, mixed keyword case, a leading plus sign and heights spread freely across
// lines, with blank lines in between.
INSTANTIATE_TEST_SUITE_P(
    Grids, AsciiGrids,
    ::testing::Values(
        GridCase{"whole", asciiGrid(kHeader, {{"100", "150", "200"}, {"300", "125.0", "1e2"}}),
                 {0, 16384, 32768, 65535, 8192, 0}, false, 100, 300, 25},
        GridCase{"no_data", asciiGrid(kHeader, {{"-9999", "10", "20"}, {"15", "-9999.0", "12.5"}}),
                 {65535, 0, 65534, 32767, 65535, 16384}, true, 10, 20, 25},
        GridCase{"nan_is_no_data", asciiGrid(kHeader, {{"nan", "10", "20"}, {"15", "17.5", "12.5"}}),
                 {65535, 0, 65534, 32767, 49151, 16384}, true, 10, 20, 25},
        GridCase{"keywords_in_any_order_and_case",
                 asciiGrid("CellSize 0.5\r\nNROWS 2\r\nxllcenter 0\r\nYLLCENTER 0\r\nnCols 3\r\n",
                           {{"-1", "-2", "-3"}, {"+1", "0", "-0.5"}}),
                 {32768, 16384, 0, 65535, 49151, 40959}, false, -3, 1, 0.5},
        GridCase{"values_across_lines", "ncols 3\nnrows 2\ncellsize 2\n1 2\n3 4 5\n\n6\n",
                 {0, 13107, 26214, 39321, 52428, 65535}, false, 1, 6, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// One refused grid: its text, the problem expected, and words the message must contain.
struct BadGrid {
    const char* name;
    std::string text;
    ProblemId problem;
    const char* words;  // a part of the English message
};

class BadAsciiGrids : public ::testing::TestWithParam<BadGrid> {};

TEST_P(BadAsciiGrids, AreRefusedWithTheirProblem)
{
    const BadGrid& c = GetParam();
    expectRefused(bytesOf(c.text), "bad.asc", c.problem, c.words);
}

// 32768² = 2^30 cells pass the size check and fail only for lack of heights, while 65535² =
// 4,294,836,225 cells are refused as too large. Line numbers in messages count the header lines,
// starting from 1. In the last case nodata_value 0 turns both cells into no-data, leaving no
// height at all.
INSTANTIATE_TEST_SUITE_P(
    Grids, BadAsciiGrids,
    ::testing::Values(
        BadGrid{"huge_size", "ncols 65535\nnrows 65535\ncellsize 1\n1 2 3\n", ProblemId::PictureTooLarge,
                "65535 x 65535"},
        BadGrid{"negative_rows", "ncols 3\nnrows -2\ncellsize 1\n1 2 3\n", ProblemId::PictureSizeImpossible,
                "3 x -2"},
        // 2^30 cells announced, three given: the count is known before any
        // memory is taken for the grid.
        BadGrid{"large_size_of_three_heights", "ncols 32768\nnrows 32768\ncellsize 1\n1 2 3\n",
                ProblemId::AsciiGridEndsEarly, "after 3 of its 1073741824 heights"},
        BadGrid{"fractional_columns", "ncols 2.5\nnrows 2\ncellsize 1\n1 2 3 4\n",
                ProblemId::AsciiGridHeaderValueInvalid, "\"2.5\" is no valid value for ncols"},
        BadGrid{"word_for_a_value", "ncols 2\nnrows two\ncellsize 1\n1 2 3 4\n",
                ProblemId::AsciiGridHeaderValueInvalid, "line 2: \"two\""},
        BadGrid{"no_cell_size", "ncols 2\nnrows 2\nxllcorner 0\n1 2 3 4\n", ProblemId::AsciiGridHeaderIncomplete,
                "no cellsize"},
        BadGrid{"zero_cell_size", "ncols 2\nnrows 2\ncellsize 0\n1 2 3 4\n", ProblemId::AsciiGridCellSizeInvalid,
                "not 0"},
        BadGrid{"unknown_keyword", "ncols 2\nnrows 2\ncellsize 1\ndx 1\n1 2 3 4\n",
                ProblemId::AsciiGridKeywordUnknown, "line 4: \"dx\""},
        BadGrid{"decimal_comma", "ncols 2\nnrows 2\ncellsize 1\n1 2\n3,5 4\n", ProblemId::AsciiGridValueNotANumber,
                "line 5: the height \"3,5\""},
        BadGrid{"too_few_heights", "ncols 2\nnrows 2\ncellsize 1\n1 2\n3\n", ProblemId::AsciiGridEndsEarly,
                "after 3 of its 4"},
        BadGrid{"too_many_heights", "ncols 2\nnrows 2\ncellsize 1\n1 2\n3 4\n5\n",
                ProblemId::AsciiGridTooManyValues, "more than the 4 heights its header announces (line 6)"},
        BadGrid{"only_no_data", "ncols 2\nnrows 1\ncellsize 1\nnodata_value 0\n0 0\n",
                ProblemId::GridWithoutHeights, "no-data"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text file that only looks like a grid at its first word is one; any
// other first word makes it no picture at all.
TEST(AsciiGridKind, IsToldByItsFirstWord)
{
    // grid says whether the text must load as a picture, rather than be refused as no picture.
    struct Case {
        std::string text;
        bool grid;
    };
    // Only a known keyword as the very first word counts. Case does not matter, a nodata_value
    // line may come first, and a leading space, a longer word or another word all fail.
    const Case cases[] = {{"NCOLS 1\nnrows 2\ncellsize 1\n1 2\n", true},
                          {"nodata_value 5\nncols 1\nnrows 2\ncellsize 1\n1 2\n", true},
                          {"ncolsx 1\n", false},
                          {"columns 1\n", false},
                          {" ncols 1\nnrows 2\ncellsize 1\n1 2\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A grid case that throws still fails: the catch expects grid to be false and the problem
        // to be FileIsNoPicture.
        try {
            decodePicture(bytesOf(c.text), "kind.txt");
            EXPECT_TRUE(c.grid);
        } catch (const ImageError& e) {
            EXPECT_FALSE(c.grid);
            EXPECT_EQ(e.problemId(), ProblemId::FileIsNoPicture);
        }
    }
}

}  // namespace
}  // namespace korvante::test
