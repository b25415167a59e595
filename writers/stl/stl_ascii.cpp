/*
 * Formats STL ASCII text number by number into a caller's buffer. putFacet writes the seven lines
 * of one facet. A piece gives its two facets through stlFacetA and stlFacetB, and a lone triangle
 * gets its normal from facetNormal. The caller must give enough room, since no length is checked
 * here.
 */
#include "writers/stl/stl_ascii.h"

#include <cstring>

#include "writers/stl/stl_facets.h"
#include "writers/stl/stl_number.h"

namespace korvante {

namespace {

char* put(char* p, const char* text, std::size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

char* putTriple(char* p, const Point3D& v, int decimals)
{
    p += formatStlNumbers(p, v.x, v.y, v.z, decimals);
    return put(p, "\r\n", 2);
}

char* putFacet(char* p, const StlFacet& f, int decimals)
{
    p = put(p, "facet normal ", 13);
    p = putTriple(p, f.normal, decimals);
    // 13 bytes, including the blank before CR LF; each length given to put must match its literal
    // exactly, as no terminator is copied.
    p = put(p, "outer loop \r\n", 13);
    for (const Point3D* v : f.v) {
        p = put(p, "vertex ", 7);
        p = putTriple(p, *v, decimals);
    }
    // 19 bytes: "endloop", "endfacet" and their two CR LF.
    return put(p, "endloop\r\nendfacet\r\n", 19);
}

}  // namespace

const char* stlAsciiSolidLine() { return "solid KORVANTE"; }
const char* stlAsciiEndSolidLine() { return "endsolid Tobrin"; }

std::size_t stlAsciiFacetBlock(char* out, const Quad3D& q, int decimals)
{
    char* p = putFacet(out, stlFacetA(q), decimals);
    p = putFacet(p, stlFacetB(q), decimals);
    return static_cast<std::size_t>(p - out);
}

std::size_t stlAsciiTriangle(char* out, const Point3D& a, const Point3D& b, const Point3D& c,
                             int decimals)
{
    const char* end = putFacet(out, StlFacet{facetNormal(a, b, c), {&a, &b, &c}}, decimals);
    return static_cast<std::size_t>(end - out);
}

}  // namespace korvante
