#pragma once
// STL ASCII: the first and last line of a file and the text of the two facets
// of one surface piece. lines end in CR LF; numbers use "." in any locale.
#include <cstddef>
#include <ostream>

#include "relief/quad.h"

namespace korvante {

// "solid KORVANTE" and "endsolid Tobrin": the two names differ, and files must
// keep them byte for byte. Without the line end.
const char* stlAsciiSolidLine();
const char* stlAsciiEndSolidLine();

// Upper bound of the 14 lines stlAsciiFacetBlock writes for any decimals.
inline constexpr std::size_t kStlAsciiBlockMaxChars = 2 * (65 + 13 + 3 * 59 + 9 + 10);

// Writes the 14 lines of q's two facets, each ended by CR LF, into out (at
// least kStlAsciiBlockMaxChars bytes) and returns their length.
std::size_t stlAsciiFacetBlock(char* out, const Quad3D& q, int decimals);

// Upper bound of the 7 lines stlAsciiTriangle writes.
inline constexpr std::size_t kStlAsciiFacetMaxChars = kStlAsciiBlockMaxChars / 2;

// Writes the 7 lines of the facet a, b, c (normal by the right-hand rule)
// into out and returns their length.
std::size_t stlAsciiTriangle(char* out, const Point3D& a, const Point3D& b, const Point3D& c,
                             int decimals);

}  // namespace korvante
