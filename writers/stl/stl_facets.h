#pragma once
// how an STL writer splits a surface piece into its two triangles. Both the
// ASCII and the binary writer use this, so their triangles always agree.
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The normals of facet A and facet B of q, bit for bit those of
// facetNormal: where there is SSE2 both at once, one in each lane, each lane
// doing facetNormal's operations in its order (no fused multiply-add: the
// build keeps the standard's floating-point semantics), so a save costs one
// square root and three divisions a piece instead of two and six.
inline void stlPieceNormals(const Quad3D& q, Point3D& a, Point3D& b)
{
#if defined(__SSE2__)
    const __m128d v1x = _mm_set1_pd(q.p1.x), v1y = _mm_set1_pd(q.p1.y), v1z = _mm_set1_pd(q.p1.z);
    // _mm_set_pd takes the upper lane (facet B) first.
    const __m128d ax = _mm_sub_pd(_mm_set_pd(q.p4.x, q.p3.x), v1x);
    const __m128d ay = _mm_sub_pd(_mm_set_pd(q.p4.y, q.p3.y), v1y);
    const __m128d az = _mm_sub_pd(_mm_set_pd(q.p4.z, q.p3.z), v1z);
    const __m128d bx = _mm_sub_pd(_mm_set_pd(q.p2.x, q.p4.x), v1x);
    const __m128d by = _mm_sub_pd(_mm_set_pd(q.p2.y, q.p4.y), v1y);
    const __m128d bz = _mm_sub_pd(_mm_set_pd(q.p2.z, q.p4.z), v1z);
    const __m128d cx = _mm_sub_pd(_mm_mul_pd(ay, bz), _mm_mul_pd(az, by));
    const __m128d cy = _mm_sub_pd(_mm_mul_pd(az, bx), _mm_mul_pd(ax, bz));
    const __m128d cz = _mm_sub_pd(_mm_mul_pd(ax, by), _mm_mul_pd(ay, bx));
    const __m128d len = _mm_sqrt_pd(
        _mm_add_pd(_mm_add_pd(_mm_mul_pd(cx, cx), _mm_mul_pd(cy, cy)), _mm_mul_pd(cz, cz)));
    // All ones where len > 0; zero where there is no area or a not-a-number.
    const __m128d some = _mm_cmpgt_pd(len, _mm_setzero_pd());
    double x[2], y[2], z[2];
    _mm_storeu_pd(x, _mm_and_pd(_mm_div_pd(cx, len), some));
    _mm_storeu_pd(y, _mm_and_pd(_mm_div_pd(cy, len), some));
    _mm_storeu_pd(z, _mm_and_pd(_mm_div_pd(cz, len), some));
    a = Point3D{x[0], y[0], z[0]};
    b = Point3D{x[1], y[1], z[1]};
#else
    a = facetNormal(q.p1, q.p3, q.p4);
    b = facetNormal(q.p1, q.p4, q.p2);
#endif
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
