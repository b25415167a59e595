/*
 * Parses a whole text as one double with std::from_chars, and trims and masks file text before a
 * message shows it.
 */
#include "image/number_text.h"

#include <cctype>
#include <charconv>

namespace korvante {

std::optional<double> numberInText(std::string_view text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars accepts a leading '-' but not '+', so a '+' is stepped over here.
    if (begin < end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // begin == end refuses "" and a lone "+"; stop != end refuses trailing text, as in "12abc".
    if (begin == end || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::string shownText(std::string_view text)
{
    std::string shown(text.substr(0, 40));
    for (char& c : shown)
        if (!std::isprint(static_cast<unsigned char>(c)))
            c = '?';
    return shown;
}

}  // namespace korvante
