#pragma once
// How an STL writer splits a surface piece into its two triangles. Both the
// ASCII and the binary writer use this, so their triangles always agree.
#include <cmath>

#include "relief/quad.h"

namespace korvante {

// Facet A is P1, P3, P4 and facet B is P1, P4, P2: both share the diagonal
// P1-P4 and keep the piece's turning sense.
struct TStlFacet {
    TPoint3D Normal;
    const TPoint3D* V[3];
};

// Unit normal of V1, V2, V3 by the right-hand rule. A facet without area has
// no direction; it gets (0, 0, 0) rather than the not-a-number a division by
// zero would give, which readers reject.
inline TPoint3D FacetNormal(const TPoint3D& v1, const TPoint3D& v2, const TPoint3D& v3)
{
    const double ax = v2.X - v1.X, ay = v2.Y - v1.Y, az = v2.Z - v1.Z;
    const double bx = v3.X - v1.X, by = v3.Y - v1.Y, bz = v3.Z - v1.Z;
    const double cx = ay * bz - az * by;
    const double cy = az * bx - ax * bz;
    const double cz = ax * by - ay * bx;
    const double len = std::sqrt(cx * cx + cy * cy + cz * cz);
    if (!(len > 0.0))
        return TPoint3D{0.0, 0.0, 0.0};
    return TPoint3D{cx / len, cy / len, cz / len};
}

inline TStlFacet StlFacetA(const TQuad3D& q)
{
    return TStlFacet{FacetNormal(q.P1, q.P3, q.P4), {&q.P1, &q.P3, &q.P4}};
}

inline TStlFacet StlFacetB(const TQuad3D& q)
{
    return TStlFacet{FacetNormal(q.P1, q.P4, q.P2), {&q.P1, &q.P4, &q.P2}};
}

}  // namespace korvante
