#include "writers/iges/iges_format.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <system_error>

#include "relief/errors.h"

namespace korvante {

namespace {

int dataWidth(char letter)
{
    switch (letter) {
    case 'S': case 'G': case 'D': case 'T': return kIgesWidth;
    case 'P': return kIgesParameterWidth;
    default: throw LogicError(std::string("no IGES section '") + letter + "'");
    }
}

bool usesDelimiterRule(char letter) { return letter == 'G' || letter == 'P'; }

bool isDelimiter(char c) { return c == ',' || c == ';'; }

// Appends the columns after the data of one line: the pointer of P lines,
// then the section letter and the sequence number.
void appendLineTail(std::string& out, char letter, std::int64_t pointer, std::int64_t sequence)
{
    if (letter == 'P')
        appendRightJustified(out, pointer, 8);
    out.push_back(letter);
    appendRightJustified(out, sequence, 7);
}

// The shared cut loop; mayEnd tells whether 0-based index i may end a line.
template <typename MayEnd>
std::string split(std::string_view text, char letter, std::int64_t& counter, std::int64_t pointer,
                  MayEnd mayEnd)
{
    const std::size_t width = static_cast<std::size_t>(dataWidth(letter));
    const bool delimiterRule = usesDelimiterRule(letter);
    std::string lines;
    lines.reserve((text.size() / (width / 2) + 1) * 82);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t window = std::min(width, text.size() - start);
        std::size_t take = width;
        if (delimiterRule) {
            std::size_t cut = 0;  // position counted from 1, 0 when none
            for (std::size_t i = window; i > 0; --i) {
                if (mayEnd(start + i - 1)) {
                    cut = i;
                    break;
                }
            }
            if (cut >= width / 2)
                take = cut;
        }
        take = std::min(take, window);
        lines.append(text.substr(start, take));
        lines.append(width - take, ' ');
        start += take;
        appendLineTail(lines, letter, pointer, ++counter);
        if (start < text.size())
            lines.append("\r\n");
    }
    return lines;
}

}  // namespace

std::string igesHollerith(std::string_view text)
{
    if (text.empty())
        return {};
    return std::to_string(text.size()) + "H" + std::string(text);
}

void appendIgesReal(std::string& out, double value, int decimals)
{
    if (decimals < 0 || decimals > 9)
        throw LogicError("decimals must be 0 to 9, not " + std::to_string(decimals));
    if (value == 0.0)
        value = 0.0;  // a negative zero (the border -R at R = 0) prints as 0
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (res.ec != std::errc())
        throw LogicError("coordinate cannot be written: " + std::to_string(value));
    out.append(buf, res.ptr);
    out.append("D0,");
}

std::string igesReal(double value, int decimals)
{
    std::string s;
    appendIgesReal(s, value, decimals);
    s.pop_back();
    return s;
}

void appendRightJustified(std::string& out, std::int64_t value, int width)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    const int len = static_cast<int>(res.ptr - buf);
    if (len < width)
        out.append(static_cast<std::size_t>(width - len), ' ');
    out.append(buf, res.ptr);
}

char* putRightJustifiedWide(char* p, std::int64_t value, int width)
{
    char digits[24];
    char* first = digits + sizeof digits;
    auto rest = static_cast<std::uint64_t>(value);
    do {
        *--first = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    const auto length = static_cast<int>(digits + sizeof digits - first);
    if (length < width) {
        std::memset(p, ' ', static_cast<std::size_t>(width - length));
        p += width - length;
    }
    std::memcpy(p, first, static_cast<std::size_t>(length));
    return p + length;
}

std::string igesSplitLines(std::string_view text, char letter, std::int64_t& counter,
                           std::int64_t pointer)
{
    return split(text, letter, counter, pointer,
                 [text](std::size_t i) { return isDelimiter(text[i]); });
}

std::string igesSplitLines(std::string_view text, char letter, std::int64_t& counter,
                           std::int64_t pointer, const std::vector<std::size_t>& parameterEnds)
{
    std::vector<bool> ends(text.size(), false);
    for (std::size_t p : parameterEnds) {
        if (p >= text.size() || !isDelimiter(text[p]))
            throw LogicError("parameter end outside the text or not a delimiter");
        ends[p] = true;
    }
    return split(text, letter, counter, pointer, [&ends](std::size_t i) { return ends[i]; });
}

namespace {

// The data of the P line that starts at text[start]: up to the last
// delimiter in the second half of the data columns, or all the columns.
std::size_t parameterLineLength(std::string_view text, std::size_t start)
{
    constexpr std::size_t width = kIgesParameterWidth;
    const std::size_t window = std::min(width, text.size() - start);
#if defined(__SSE2__)
    if (window == width) {
        // A bit per column that holds a delimiter, sixteen columns at a time:
        // every line of a file is cut here.
        static_assert(width == 64);
        std::uint64_t delimiters = 0;
        for (std::size_t block = 0; block < 4; ++block) {
            const __m128i chars = _mm_loadu_si128(
                reinterpret_cast<const __m128i*>(text.data() + start + 16 * block));
            const __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8(',')),
                                              _mm_cmpeq_epi8(chars, _mm_set1_epi8(';')));
            delimiters |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hits))}
                          << (16 * block);
        }
        delimiters &= ~std::uint64_t{0} << (width / 2 - 1);  // columns 32..64
        return delimiters != 0 ? static_cast<std::size_t>(std::bit_width(delimiters)) : width;
    }
#endif
    for (std::size_t i = window; i >= width / 2; --i)
        if (isDelimiter(text[start + i - 1]))
            return i;
    return window;
}

// The cut of P lines, shared by making and counting them: onLine(start, take)
// for each line in turn.
template <typename OnLine>
std::int64_t cutParameterLines(std::string_view text, OnLine onLine)
{
    std::int64_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t take = parameterLineLength(text, start);
        onLine(start, take);
        start += take;
        ++lines;
    }
    return lines;
}

}  // namespace

std::int64_t appendParameterLines(std::string& out, std::string_view text, std::int64_t pointer,
                                  std::int64_t firstSequence)
{
    // Each line is put together in a buffer and appended at once: appending
    // its five parts one by one cost more than cutting them. The columns
    // after the data are the same on every line but for the sequence number,
    // which counts up by one: they are made once, the number raised in place.
    char tail[48];
    char* sequenceText = putRightJustified(tail, pointer, 8);
    *sequenceText++ = 'P';
    char* tailEnd = putRightJustified(sequenceText, firstSequence, 7);
    *tailEnd++ = '\r';
    *tailEnd++ = '\n';
    std::int64_t sequence = firstSequence;
    return cutParameterLines(text, [&](std::size_t start, std::size_t take) {
        char line[kIgesParameterWidth + 64];
        if (text.size() - start >= kIgesParameterWidth) {
            // Copies of a fixed size, done in a few moves: the columns, then
            // blanks from the cut on, the tail overwriting what is beyond.
            std::memcpy(line, text.data() + start, kIgesParameterWidth);
            std::memset(line + take, ' ', kIgesParameterWidth);
        } else {
            std::memcpy(line, text.data() + start, take);
            std::memset(line + take, ' ', static_cast<std::size_t>(kIgesParameterWidth) - take);
        }
        const auto tailLength = static_cast<std::size_t>(tailEnd - tail);
        if (tailLength == 18)  // 8 + 1 + 7 columns and the line end: nearly always
            std::memcpy(line + kIgesParameterWidth, tail, 18);
        else
            std::memcpy(line + kIgesParameterWidth, tail, tailLength);
        out.append(line, kIgesParameterWidth + tailLength);

        ++sequence;
        char* last = tailEnd - 3;
        if (*last != '9') {
            ++*last;
        } else {  // a carry: made anew, as wide as it must be
            tailEnd = putRightJustified(sequenceText, sequence, 7);
            *tailEnd++ = '\r';
            *tailEnd++ = '\n';
        }
    });
}

std::int64_t countParameterLines(std::string_view text)
{
    return cutParameterLines(text, [](std::size_t, std::size_t) {});
}

std::size_t lastParameterLineStart(std::string_view text)
{
    std::size_t last = 0;
    cutParameterLines(text, [&last](std::size_t start, std::size_t) { last = start; });
    return last;
}

}  // namespace korvante
