#include "writers/stl/stl_binary.h"

#include <bit>
#include <cstring>

#include "writers/stl/stl_facets.h"

namespace korvante {

namespace {

void PutU32(unsigned char* p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

unsigned char* PutFloat(unsigned char* p, double v)
{
    // The conversion rounds to nearest (the default rounding mode). Adding
    // +0.0 turns a negative zero into zero, as the ASCII writer prints it.
    PutU32(p, std::bit_cast<std::uint32_t>(static_cast<float>(v + 0.0)));
    return p + 4;
}

unsigned char* PutPoint(unsigned char* p, const TPoint3D& v)
{
    p = PutFloat(p, v.X);
    p = PutFloat(p, v.Y);
    return PutFloat(p, v.Z);
}

unsigned char* PutFacet(unsigned char* p, const TStlFacet& f)
{
    p = PutPoint(p, f.Normal);
    for (const TPoint3D* v : f.V)
        p = PutPoint(p, *v);
    p[0] = 0;  // attribute byte count
    p[1] = 0;
    return p + 2;
}

}  // namespace

void StlBinaryHeader(std::array<char, kStlBinaryHeaderBytes>& header)
{
    static constexpr char kText[] = "STL Binary KORVANTE Tobrin";
    header.fill(' ');
    std::memcpy(header.data(), kText, sizeof kText - 1);
}

std::array<char, 4> StlBinaryCountBytes(std::uint32_t facets)
{
    unsigned char b[4];
    PutU32(b, facets);
    return {static_cast<char>(b[0]), static_cast<char>(b[1]), static_cast<char>(b[2]),
            static_cast<char>(b[3])};
}

void StlBinaryFacetRecords(unsigned char* out, const TQuad3D& q)
{
    PutFacet(PutFacet(out, StlFacetA(q)), StlFacetB(q));
}

int StlBinaryAddSurface(std::ostream& out, const TQuad3D& q)
{
    unsigned char records[2 * kStlBinaryFacetBytes];
    StlBinaryFacetRecords(records, q);
    out.write(reinterpret_cast<const char*>(records), sizeof records);
    return 0;
}

}  // namespace korvante
