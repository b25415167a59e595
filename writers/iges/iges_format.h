#pragma once
// The record formats of an IGES file: string and real parameters, and the
// rule that cuts one section item into numbered 80-column lines.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace korvante {

// Data columns of the sections; P lines keep columns 65..72 for the pointer.
inline constexpr int kIgesWidth = 72;
inline constexpr int kIgesParameterWidth = 64;

// "<bytes>H<text>"; an empty text gives an empty parameter, not "0H".
std::string igesHollerith(std::string_view text);

// A relief coordinate: fixed notation with `decimals` decimals (0..9) and "D0",
// always with '.', no point at 0 decimals, and no minus on a zero.
std::string igesReal(double value, int decimals);

// Appends igesReal(value, decimals) followed by "," to out; the hot path.
void appendIgesReal(std::string& out, double value, int decimals);

// Cuts the text of one section item into lines of 80 columns and returns them
// separated by CR LF, without a line end after the last one. counter is the
// section's line counter: raised once per line, its new value is the line's
// sequence number. letter selects the width and the cut rule: 'G' and 'P' cut
// after the last ',' or ';' in the second half of the data columns, 'S', 'D'
// and 'T' always at the full width. pointer is the directory pointer written
// in columns 65..72 of P lines.
std::string igesSplitLines(std::string_view text, char letter, std::int64_t& counter,
                           std::int64_t pointer = 0);

// The same for a text that holds strings: only the positions listed in
// parameterEnds (0-based, ascending; each a ',' or ';' ending a parameter)
// may end a line under the delimiter rule, so a delimiter inside a string
// never cuts it.
std::string igesSplitLines(std::string_view text, char letter, std::int64_t& counter,
                           std::int64_t pointer, const std::vector<std::size_t>& parameterEnds);

// Appends the P lines of one parameter text (whose every ',' and ';' ends a
// parameter) to out, each with its CR LF; returns the number of lines.
std::int64_t appendParameterLines(std::string& out, std::string_view text, std::int64_t pointer,
                                  std::int64_t firstSequence);

// The number of lines appendParameterLines makes of text, without making them:
// a writer that formats on other threads numbers its entities with it first.
std::int64_t countParameterLines(std::string_view text);

// Where the last of those lines starts: text up to there is cut into the
// same lines whatever follows it, so a long text can be cut piece by piece.
std::size_t lastParameterLineStart(std::string_view text);

// Appends value right-justified in width columns (leading blanks).
void appendRightJustified(std::string& out, std::int64_t value, int width);

// putRightJustified for any width and value.
char* putRightJustifiedWide(char* p, std::int64_t value, int width);

// Writes value (not negative) right-justified in width columns at p, all of
// its digits when it needs more; returns the end. For lines put together in
// a buffer of their own, which the hot paths append at once: inline, so that
// the columns of a call (7 or 8) are known and the blanks and digits go in
// a few moves of a fixed size.
inline char* putRightJustified(char* p, std::int64_t value, int width)
{
    constexpr int kRoom = 16;
    if (width > kRoom || value < 0 || value >= 10000000000000000)  // 10^16
        return putRightJustifiedWide(p, value, width);
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char field[kRoom];
    std::memset(field, ' ', kRoom);
    char* first = field + kRoom;
    auto rest = static_cast<std::uint64_t>(value);
    while (rest >= 100) {  // two digits a division
        first -= 2;
        std::memcpy(first, kPairs + 2 * (rest % 100), 2);
        rest /= 100;
    }
    if (rest >= 10) {
        first -= 2;
        std::memcpy(first, kPairs + 2 * rest, 2);
    } else {
        *--first = static_cast<char>('0' + rest);
    }
    const auto length = static_cast<int>(field + kRoom - first);
    if (length > width)
        width = length;
    std::memcpy(p, field + kRoom - width, static_cast<std::size_t>(width));
    return p + width;
}

}  // namespace korvante
