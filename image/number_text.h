#pragma once
// Numbers written as text in a picture file (a grid's heights, a GeoTIFF's
// no-data value), and such text as a message shows it.
#include <optional>
#include <string>
#include <string_view>

namespace korvante {

// The number text holds, all of it: decimal or exponent form, "nan", "inf",
// a sign before it (a '+' too). None for anything else.
std::optional<double> numberInText(std::string_view text);

// Text from a file as a message may show it: at most 40 characters, any that
// cannot be printed as '?'.
std::string shownText(std::string_view text);

}  // namespace korvante
