#pragma once
// The 50-byte records of STL binary, inline for the loops that write a whole
// file of them: the corners of a piece put together from the pass's tables
// go straight from registers into the records.
#include <bit>
#include <cstdint>

#include "relief/quad.h"
#include "writers/stl/stl_facets.h"

namespace korvante {

inline void putStlU32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// The conversion rounds to nearest (the default rounding mode). Adding +0.0
// turns a negative zero into zero, as the ASCII writer prints it.
inline unsigned char* putStlFloat(unsigned char* p, double v)
{
    putStlU32(p, std::bit_cast<std::uint32_t>(static_cast<float>(v + 0.0)));
    return p + 4;
}

inline unsigned char* putStlPoint(unsigned char* p, const Point3D& v)
{
    p = putStlFloat(p, v.x);
    p = putStlFloat(p, v.y);
    return putStlFloat(p, v.z);
}

// One record: normal, three corners, a zero attribute byte count.
inline unsigned char* putStlRecord(unsigned char* p, const Point3D& normal, const Point3D& v1,
                                   const Point3D& v2, const Point3D& v3)
{
    p = putStlPoint(p, normal);
    p = putStlPoint(p, v1);
    p = putStlPoint(p, v2);
    p = putStlPoint(p, v3);
    p[0] = 0;
    p[1] = 0;
    return p + 2;
}

// q's two records, facet A (P1, P3, P4) then facet B (P1, P4, P2), as
// stlFacetA and stlFacetB split it.
inline unsigned char* putStlPieceRecords(unsigned char* p, const Quad3D& q)
{
    Point3D a, b;
    stlPieceNormals(q, a, b);
    p = putStlRecord(p, a, q.p1, q.p3, q.p4);
    return putStlRecord(p, b, q.p1, q.p4, q.p2);
}

}  // namespace korvante
