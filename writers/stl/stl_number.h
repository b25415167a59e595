#pragma once
// The number format of STL ASCII files: "1.500E+000". The text never depends
// on the process locale: it is built from std::to_chars, which ignores it.
#include <cstddef>

namespace korvante {

// The longest text formatStlNumber writes: "-1.23456789E-308" is 16 characters;
// "-INF" and "-NAN" are shorter.
inline constexpr std::size_t kStlNumberMaxChars = 16;

// Writes v with max(decimals, 2) significant digits (one before the point) and
// a signed three-digit exponent, exactly as correctly rounded printf("%.*E")
// in the C locale would, with the exponent widened to three digits. A negative
// zero is written as zero. out needs kStlNumberMaxChars bytes; returns the
// number of characters written (no terminating zero).
std::size_t formatStlNumber(char* out, double v, int decimals);

// The three numbers x, y and z as formatStlNumber writes them, separated by
// one blank: a normal or a vertex. out needs 3 * kStlNumberMaxChars + 2 bytes.
std::size_t formatStlNumbers(char* out, double x, double y, double z, int decimals);

// The digits after the point for a decimals setting: never fewer than one.
constexpr int stlFractionDigits(int decimals)
{
    return decimals < 2 ? 1 : (decimals > 9 ? 8 : decimals - 1);
}

}  // namespace korvante
