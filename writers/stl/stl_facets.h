#pragma once
// how an STL writer splits a surface piece into its two triangles. Both the
// ASCII and the binary writer use this, so their triangles always agree.
#include <cmath>

#include "relief/quad.h"

namespace korvante {

// Facet A is P1, P3, P4 and facet B is P1, P4, P2: both share the diagonal
// P1-P4 and keep the piece's turning sense.
struct StlFacet {
    Point3D normal;
    const Point3D* v[3];
};

// Unit normal of V1, V2, V3 by the right-hand rule. A facet without area has
// no direction; it gets (0, 0, 0) rather than the not-a-number a division by
// zero would give, which readers reject.
inline Point3D facetNormal(const Point3D& v1, const Point3D& v2, const Point3D& v3)
{
    const double ax = v2.x - v1.x, ay = v2.y - v1.y, az = v2.z - v1.z;
    const double bx = v3.x - v1.x, by = v3.y - v1.y, bz = v3.z - v1.z;
    const double cx = ay * bz - az * by;
    const double cy = az * bx - ax * bz;
    const double cz = ax * by - ay * bx;
    const double len = std::sqrt(cx * cx + cy * cy + cz * cz);
    if (!(len > 0.0))
        return Point3D{0.0, 0.0, 0.0};
    return Point3D{cx / len, cy / len, cz / len};
}

inline StlFacet stlFacetA(const Quad3D& q)
{
    return StlFacet{facetNormal(q.p1, q.p3, q.p4), {&q.p1, &q.p3, &q.p4}};
}

inline StlFacet stlFacetB(const Quad3D& q)
{
    return StlFacet{facetNormal(q.p1, q.p4, q.p2), {&q.p1, &q.p4, &q.p2}};
}

}  // namespace korvante
