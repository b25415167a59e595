#pragma once
// STL ASCII: the first and last line of a file and the text of the two facets
// of one surface piece. Lines end in CR LF; numbers use "." in any locale.
#include <cstddef>
#include <ostream>

#include "relief/quad.h"

namespace korvante {

// "solid KORVANTE" and "endsolid Tobrin": the names differ on purpose, files
// have always been written so. Without the line end.
const char* StlAsciiSolidLine();
const char* StlAsciiEndSolidLine();

// Upper bound of the 14 lines StlAsciiFacetBlock writes for any decimals.
inline constexpr std::size_t kStlAsciiBlockMaxChars = 2 * (65 + 13 + 3 * 59 + 9 + 10);

// Writes the 14 lines of q's two facets, each ended by CR LF, into out (at
// least kStlAsciiBlockMaxChars bytes) and returns their length.
std::size_t StlAsciiFacetBlock(char* out, const TQuad3D& q, int stellen);

// Appends q's 14 lines to out in one write. Returns 0, as it always has.
int StlAsciiAddSurface(std::ostream& out, const TQuad3D& q, int stellen);

}  // namespace korvante
