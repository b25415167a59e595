#pragma once
// The record formats of an IGES file: string and real parameters, and the
// rule that cuts one section item into numbered 80-column lines.
#include <cstdint>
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

// Appends value right-justified in width columns (leading blanks).
void appendRightJustified(std::string& out, std::int64_t value, int width);

// Writes value (not negative) right-justified in width columns at p, all of
// its digits when it needs more; returns the end. For lines put together in
// a buffer of their own, which the hot paths append at once.
char* putRightJustified(char* p, std::int64_t value, int width);

}  // namespace korvante
