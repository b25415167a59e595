/*
 * Builds the fixed parts of STL binary: the 80-byte header, the four count bytes, and the 50-byte
 * records of a piece or triangle through the inline helpers of stl_binary_records.h.
 */
#include "writers/stl/stl_binary.h"

#include <cstring>

#include "writers/stl/stl_binary_records.h"
#include "writers/stl/stl_facets.h"

namespace korvante {

void stlBinaryHeader(std::array<char, kStlBinaryHeaderBytes>& header)
{
    static constexpr char kText[] = "STL Binary KORVANTE Tobrin";
    // Blanks fill the rest of the header; sizeof kText - 1 leaves out the literal's terminating
    // zero.
    header.fill(' ');
    std::memcpy(header.data(), kText, sizeof kText - 1);
}

std::array<char, 4> stlBinaryCountBytes(std::uint32_t facets)
{
    unsigned char b[4];
    // putStlU32 writes the least significant byte first: 1000 facets (0x3E8) give E8 03 00 00.
    putStlU32(b, facets);
    return {static_cast<char>(b[0]), static_cast<char>(b[1]), static_cast<char>(b[2]),
            static_cast<char>(b[3])};
}

void stlBinaryFacetRecords(unsigned char* out, const Quad3D& q) { putStlPieceRecords(out, q); }

void stlBinaryTriangleRecord(unsigned char* out, const Point3D& a, const Point3D& b,
                             const Point3D& c)
{
    putStlRecord(out, facetNormal(a, b, c), a, b, c);
}

}  // namespace korvante
