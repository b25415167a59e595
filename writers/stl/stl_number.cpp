#include "writers/stl/stl_number.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace korvante {

std::size_t formatStlNumber(char* out, double v, int decimals)
{
    if (v == 0.0)
        v = 0.0;  // folds -0.0: a zero has no sign in the file

    // to_chars with a precision rounds correctly, like glibc's printf, and
    // gives "d.ddde+XX" (at least two exponent digits); the file wants "E" and
    // always three digits.
    char tmp[40];
    const auto [end, ec] =
        std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific,
                      stlFractionDigits(decimals));
    (void)ec;  // 40 bytes hold every double at these precisions
    const std::size_t len = static_cast<std::size_t>(end - tmp);

    if (!std::isfinite(v)) {  // "inf", "-nan": printf's %E spells them in capitals
        for (std::size_t i = 0; i < len; ++i)
            out[i] = (tmp[i] >= 'a' && tmp[i] <= 'z') ? static_cast<char>(tmp[i] - 'a' + 'A')
                                                      : tmp[i];
        return len;
    }

    // "-d.ddd" then "e": where the exponent starts follows from the digits.
    const int fraction = stlFractionDigits(decimals);
    const std::size_t mantissa = (v < 0.0 ? 3u : 2u) + static_cast<std::size_t>(fraction);
    const char* e = tmp + mantissa;
    const std::size_t expDigits = len - mantissa - 2;  // after "e" and its sign
    std::memcpy(out, tmp, mantissa);
    char* p = out + mantissa;
    *p++ = 'E';
    *p++ = e[1];
    for (std::size_t i = expDigits; i < 3; ++i)
        *p++ = '0';
    std::memcpy(p, e + 2, expDigits);
    return static_cast<std::size_t>(p + expDigits - out);
}

}  // namespace korvante
