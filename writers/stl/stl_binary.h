#pragma once
// STL binary: the 80-byte header and the two 50-byte facet records of one
// surface piece, little-endian, coordinates as the nearest 32-bit floats.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "relief/quad.h"

namespace korvante {

inline constexpr std::size_t kStlBinaryHeaderBytes = 80;
inline constexpr std::size_t kStlBinaryCountOffset = 80;
inline constexpr std::size_t kStlBinaryFirstFacetOffset = 84;
inline constexpr std::size_t kStlBinaryFacetBytes = 50;

// "STL Binary KORVANTE Tobrin" and blanks up to 80 bytes, no terminating zero.
// It must not start with "solid", or readers would take the file for ASCII.
void stlBinaryHeader(std::array<char, kStlBinaryHeaderBytes>& header);

// The four count bytes, little-endian.
std::array<char, 4> stlBinaryCountBytes(std::uint32_t facets);

// Writes q's two facet records (facet A, then B) into out, 2 * 50 bytes.
void stlBinaryFacetRecords(unsigned char* out, const Quad3D& q);

// Writes the facet record of the triangle a, b, c (normal by the right-hand
// rule, as for a piece's facets) into out, 50 bytes.
void stlBinaryTriangleRecord(unsigned char* out, const Point3D& a, const Point3D& b,
                             const Point3D& c);

}  // namespace korvante
