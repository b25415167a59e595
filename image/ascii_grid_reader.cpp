/*
 * Reads an ASCII elevation grid held in memory. Words splits the text at blanks and counts lines
 * for messages, and readHeader takes keyword-value pairs up to the first number. readAsciiGrid
 * then reads the heights twice: the first pass only ranges them, proving there are exactly as many
 * as announced and at least one real height. The tokenizer is then rewound to the first height,
 * and the second pass turns each height into a level, row by row. Every problem throws through
 * pictureError with the path and, where known, the line.
 */
#include "image/ascii_grid_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "image/elevation_levels.h"
#include "image/number_text.h"
#include "image/picture_error.h"
#include "image/raster_rows.h"

namespace korvante {

namespace {

// These are the six characters the C locale counts as space, tested directly so that no locale
// setting changes them.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The words of the text one after another, with the line each is on.
class Words {
public:
    explicit Words(std::string_view text) : text_(text) {}

    // The next word, empty at the end of the text.
    std::string_view next()
    {
        // Blanks before the word are skipped and each newline among them advances the line, so
        // line() after next() is the line of the returned word. An empty view means only blanks
        // remained.
        while (at_ < text_.size() && isBlank(text_[at_]))
            line_ += text_[at_++] == '\n' ? 1 : 0;
        const std::size_t start = at_;
        while (at_ < text_.size() && !isBlank(text_[at_]))
            ++at_;
        return text_.substr(start, at_ - start);
    }
    // Where next() begins again.
    std::size_t position() const { return at_; }
    // Restores a position together with its line; both must be read by position() and line() at
    // the same moment, or later messages name the wrong line.
    void rewind(std::size_t position, std::int64_t line)
    {
        at_ = position;
        line_ = line;
    }
    std::int64_t line() const { return line_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    std::int64_t line_ = 1;
};

std::string lowerCase(std::string_view word)
{
    std::string lower(word);
    // std::tolower gets the byte as unsigned char, because a negative char value lies outside its
    // domain.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

// Each field stays empty until its keyword appears; a keyword given twice keeps its later value.
struct GridHeader {
    std::optional<double> columns;
    std::optional<double> rows;
    std::optional<double> cellSize;
    std::optional<double> noData;
};

// Reads the header; words is left before the first height.
GridHeader readHeader(Words& words, const std::string& path)
{
    static constexpr std::string_view kLocations[] = {"xllcorner", "xllcenter", "yllcorner", "yllcenter"};
    GridHeader header;
    for (;;) {
        const std::size_t before = words.position();
        const std::int64_t line = words.line();
        const std::string_view word = words.next();
        // A word that reads as a number, or the end of the text, ends the header, and rewinding
        // puts that word back for the height passes. With "ncols 3 nrows 2 cellsize 1 5 ...", the
        // words go in pairs until 5, which becomes the first height.
        if (word.empty() || numberInText(word)) {
            words.rewind(before, line);
            break;
        }
        const std::string keyword = lowerCase(word);
        std::optional<double>* slot = keyword == "ncols"          ? &header.columns
                                      : keyword == "nrows"        ? &header.rows
                                      : keyword == "cellsize"     ? &header.cellSize
                                      : keyword == "nodata_value" ? &header.noData
                                                                  : nullptr;
        // Location keywords are accepted and their value must still be a number, but slot stays
        // null, so the value is dropped.
        const bool location = std::find(std::begin(kLocations), std::end(kLocations), keyword) != std::end(kLocations);
        if (!slot && !location)
            throw pictureError(path, Problem(ProblemId::AsciiGridKeywordUnknown, words.line(), shownText(word)));
        const std::string_view text = words.next();
        const std::optional<double> value = numberInText(text);
        if (!value)
            throw pictureError(path, Problem(ProblemId::AsciiGridHeaderValueInvalid, words.line(),
                                             shownText(word), shownText(text)));
        const bool count = slot == &header.columns || slot == &header.rows;
        // Counts must be whole and below 1e12 in magnitude; the negated comparison also refuses
        // NaN. The sign is not checked here.
        if (count && (*value != std::floor(*value) || !(std::abs(*value) < 1e12)))
            throw pictureError(path, Problem(ProblemId::AsciiGridHeaderValueInvalid, words.line(),
                                             shownText(word), shownText(text)));
        if (slot)
            *slot = value;
    }
    // Only NODATA_value and the location keywords may be missing.
    for (const auto& [value, name] : {std::pair{header.columns, "ncols"}, std::pair{header.rows, "nrows"},
                                      std::pair{header.cellSize, "cellsize"}})
        if (!value)
            throw pictureError(path, Problem(ProblemId::AsciiGridHeaderIncomplete, name));
    return header;
}

std::string numberShown(double value)
{
    char text[32];
    // %.10g gives up to ten significant digits without trailing zeros, for the message.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// The next height, NaN where the grid has none.
double nextHeight(Words& words, const GridHeader& header, std::int64_t read, std::int64_t announced,
                  const std::string& path)
{
    const std::string_view word = words.next();
    // read and announced only feed this message: with 3 x 2 announced and four heights present,
    // the loop fails at read 4, and the message gives 4 of 6.
    if (word.empty())
        throw pictureError(path, Problem(ProblemId::AsciiGridEndsEarly, read, announced));
    const std::optional<double> value = numberInText(word);
    if (!value)
        throw pictureError(path, Problem(ProblemId::AsciiGridValueNotANumber, words.line(), shownText(word)));
    // Only an exact match with the no-data value becomes NaN, which the range and the levels treat
    // as a cell without a height.
    if (header.noData && *value == *header.noData)
        return std::nan("");
    return *value;
}

}  // namespace

Picture readAsciiGrid(std::span<const std::uint8_t> bytes, const std::string& path)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    Words words(text);
    const GridHeader header = readHeader(words, path);
    // These casts are exact because readHeader accepted only whole counts below 1e12.
    const auto columns = static_cast<std::int64_t>(*header.columns);
    const auto rows = static_cast<std::int64_t>(*header.rows);
    checkPictureSize(path, columns, rows);
    // Zero, negative, infinite and NaN cell sizes are all refused.
    if (!std::isfinite(*header.cellSize) || !(*header.cellSize > 0.0))
        throw pictureError(path, Problem(ProblemId::AsciiGridCellSizeInvalid, numberShown(*header.cellSize)));

    // The start of the heights and its line are kept, so the second pass can begin there again.
    const std::size_t heightsStart = words.position();
    const std::int64_t heightsLine = words.line();
    const std::int64_t announced = columns * rows;
    ElevationRange range;
    for (std::int64_t i = 0; i < announced; ++i)
        range.add(nextHeight(words, header, i, announced, path));
    // Any word after the announced count, number or not, counts as too many.
    if (const std::string_view extra = words.next(); !extra.empty())
        throw pictureError(path, Problem(ProblemId::AsciiGridTooManyValues, announced, words.line()));
    if (!range.anyData())
        throw pictureError(path, ProblemId::GridWithoutHeights);

    // The second pass cannot run out of words, since the first pass consumed exactly the announced
    // count; so 0 is passed as the count read.
    words.rewind(heightsStart, heightsLine);
    const ElevationLevels levels(range);
    const auto width = static_cast<std::int32_t>(columns);
    const auto height = static_cast<std::int32_t>(rows);
    RasterRows<Sample> raster(width, height, kWordLevels);
    GrayTally tally(kWordLevels);
    for (std::int32_t y = 0; y < height; ++y) {
        Sample* out = raster.next();
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = levels.levelOf(nextHeight(words, header, 0, announced, path));
        // Each row is tallied as soon as it is filled, and the tally hears of no-data cells only
        // if the first pass found any.
        tallyLevels(out, width, range.noDataCells() > 0, tally);
    }
    Picture picture;
    picture.raster = raster.finish();
    finishElevationPicture(picture, range, tally, *header.cellSize, true);
    return picture;
}

}  // namespace korvante
