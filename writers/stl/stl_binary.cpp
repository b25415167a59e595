#include "writers/stl/stl_binary.h"

#include <bit>
#include <cstring>

#include "writers/stl/stl_facets.h"

namespace korvante {

namespace {

void putU32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

unsigned char* putFloat(unsigned char* p, double v)
{
    // The conversion rounds to nearest (the default rounding mode). Adding
    // +0.0 turns a negative zero into zero, as the ASCII writer prints it.
    putU32(p, std::bit_cast<std::uint32_t>(static_cast<float>(v + 0.0)));
    return p + 4;
}

unsigned char* putPoint(unsigned char* p, const Point3D& v)
{
    p = putFloat(p, v.x);
    p = putFloat(p, v.y);
    return putFloat(p, v.z);
}

unsigned char* putFacet(unsigned char* p, const StlFacet& f)
{
    p = putPoint(p, f.normal);
    for (const Point3D* v : f.v)
        p = putPoint(p, *v);
    p[0] = 0;  // attribute byte count
    p[1] = 0;
    return p + 2;
}

}  // namespace

void stlBinaryHeader(std::array<char, kStlBinaryHeaderBytes>& header)
{
    static constexpr char kText[] = "STL Binary KORVANTE Tobrin";
    header.fill(' ');
    std::memcpy(header.data(), kText, sizeof kText - 1);
}

std::array<char, 4> stlBinaryCountBytes(std::uint32_t facets)
{
    unsigned char b[4];
    putU32(b, facets);
    return {static_cast<char>(b[0]), static_cast<char>(b[1]), static_cast<char>(b[2]),
            static_cast<char>(b[3])};
}

void stlBinaryFacetRecords(unsigned char* out, const Quad3D& q)
{
    putFacet(putFacet(out, stlFacetA(q)), stlFacetB(q));
}

void stlBinaryTriangleRecord(unsigned char* out, const Point3D& a, const Point3D& b,
                             const Point3D& c)
{
    putFacet(out, StlFacet{facetNormal(a, b, c), {&a, &b, &c}});
}

void stlBinaryAddSurface(std::ostream& out, const Quad3D& q)
{
    unsigned char records[2 * kStlBinaryFacetBytes];
    stlBinaryFacetRecords(records, q);
    out.write(reinterpret_cast<const char*>(records), sizeof records);
}

}  // namespace korvante
