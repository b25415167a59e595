#pragma once
// Numbers from the command line, read the same way whatever the user's locale:
// "2.5" is always two and a half, "2,5" is never a number.
#include <optional>
#include <string_view>

namespace korvante::cli {

// A finite decimal number filling the whole text, or nothing.
std::optional<double> parseDouble(std::string_view text);

// A whole number filling the whole text, or nothing.
std::optional<long long> parseInteger(std::string_view text);

// Whether text is written as a number but beyond what a double (or a long
// long) holds, like 1e400: its fault is its size, not its form.
bool isOutOfRangeNumber(std::string_view text);
bool isOutOfRangeInteger(std::string_view text);

}  // namespace korvante::cli
