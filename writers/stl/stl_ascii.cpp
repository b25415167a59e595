#include "writers/stl/stl_ascii.h"

#include <cstring>

#include "writers/stl/stl_facets.h"
#include "writers/stl/stl_number.h"

namespace korvante {

namespace {

char* Put(char* p, const char* text, std::size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

char* PutTriple(char* p, const TPoint3D& v, int stellen)
{
    p += FormatStlNumber(p, v.X, stellen);
    *p++ = ' ';
    p += FormatStlNumber(p, v.Y, stellen);
    *p++ = ' ';
    p += FormatStlNumber(p, v.Z, stellen);
    return Put(p, "\r\n", 2);
}

char* PutFacet(char* p, const TStlFacet& f, int stellen)
{
    p = Put(p, "facet normal ", 13);
    p = PutTriple(p, f.Normal, stellen);
    p = Put(p, "outer loop \r\n", 13);
    for (const TPoint3D* v : f.V) {
        p = Put(p, "vertex ", 7);
        p = PutTriple(p, *v, stellen);
    }
    return Put(p, "endloop\r\nendfacet\r\n", 19);
}

}  // namespace

const char* StlAsciiSolidLine() { return "solid KORVANTE"; }
const char* StlAsciiEndSolidLine() { return "endsolid Tobrin"; }

std::size_t StlAsciiFacetBlock(char* out, const TQuad3D& q, int stellen)
{
    char* p = PutFacet(out, StlFacetA(q), stellen);
    p = PutFacet(p, StlFacetB(q), stellen);
    return static_cast<std::size_t>(p - out);
}

int StlAsciiAddSurface(std::ostream& out, const TQuad3D& q, int stellen)
{
    char block[kStlAsciiBlockMaxChars];
    out.write(block, static_cast<std::streamsize>(StlAsciiFacetBlock(block, q, stellen)));
    return 0;
}

}  // namespace korvante
