#pragma once
// The number format of STL ASCII files: "1.500E+000". The text never depends
// on the process locale: it is built from std::to_chars, which ignores it.
#include <cstddef>

namespace korvante {

// The longest text FormatStlNumber writes: "-1.23456789E-308" is 16 characters;
// "-INF" and "-NAN" are shorter.
inline constexpr std::size_t kStlNumberMaxChars = 16;

// Writes v with max(stellen, 2) significant digits (one before the point) and
// a signed three-digit exponent, exactly as correctly rounded printf("%.*E")
// in the C locale would, with the exponent widened to three digits. A negative
// zero is written as zero. out needs kStlNumberMaxChars bytes; returns the
// number of characters written (no terminating zero).
std::size_t FormatStlNumber(char* out, double v, int stellen);

// The digits after the point for a decimals setting: never fewer than one.
constexpr int StlFractionDigits(int stellen)
{
    return stellen < 2 ? 1 : (stellen > 9 ? 8 : stellen - 1);
}

}  // namespace korvante
