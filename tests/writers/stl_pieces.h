#pragma once
// One piece written on its own, through the writers' block functions: the
// reference the tests hold the streaming STL writers to.
#include <ostream>

#include "relief/quad.h"
#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_binary.h"

namespace korvante {

// Appends q's 14 lines to out.
inline void stlAsciiAddSurface(std::ostream& out, const Quad3D& q, int decimals)
{
    char block[kStlAsciiBlockMaxChars];
    out.write(block, static_cast<std::streamsize>(stlAsciiFacetBlock(block, q, decimals)));
}

// Appends q's two facet records to out.
inline void stlBinaryAddSurface(std::ostream& out, const Quad3D& q)
{
    unsigned char records[2 * kStlBinaryFacetBytes];
    stlBinaryFacetRecords(records, q);
    out.write(reinterpret_cast<const char*>(records), sizeof records);
}

}  // namespace korvante
