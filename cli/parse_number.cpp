/*
 * Reads command-line numbers with std::from_chars, which does not look at the locale. Each reader
 * first drops one leading '+', then accepts the text only when the parse used all of it. The two
 * out-of-range checks run the same parse but answer a different question: was the form valid while
 * the value was too large?
 */
#include "cli/parse_number.h"

#include <charconv>
#include <cmath>

namespace korvante::cli {

namespace {

// from_chars refuses a leading '+', which people do type.
std::string_view withoutPlus(std::string_view text)
{
    // A lone "+" is kept so that it fails, and "+-5" keeps its plus so that from_chars rejects it
    // instead of reading -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<double> parseDouble(std::string_view text)
{
    text = withoutPlus(text);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                           std::chars_format::general);
    // "2.5x" stops at 'x', so end falls short and the text is refused. isfinite refuses "inf" and
    // "nan", which the general format accepts.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text)
{
    text = withoutPlus(text);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool isOutOfRangeNumber(std::string_view text)
{
    text = withoutPlus(text);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                           std::chars_format::general);
    // The end check means "1e400x" counts as malformed rather than too large.
    return ec == std::errc::result_out_of_range && end == text.data() + text.size();
}

bool isOutOfRangeInteger(std::string_view text)
{
    text = withoutPlus(text);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc::result_out_of_range && end == text.data() + text.size();
}

}  // namespace korvante::cli
