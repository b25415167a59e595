#include "relief/simplify/tile_mesher.h"
#include "relief/simplify/facet_spans.h"
#include "relief/simplify/triangle_queue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KORVANTE_SIMPLIFY_AVX2 1
#endif
#include <deque>
#include <random>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace korvante::simplify {

namespace {

__extension__ typedef __int128 Wide;

// Twice the signed area of abc: positive when counter-clockwise in (x, y).
inline std::int64_t orient(LatticePoint a, LatticePoint b, LatticePoint c)
{
    return std::int64_t{b.x - a.x} * (c.y - a.y) - std::int64_t{b.y - a.y} * (c.x - a.x);
}

// Whether d lies strictly inside the circle through the counter-clockwise
// a, b, c. Exact: lattice points sharing a circle are common (every square of
// pixels), and an inexact answer there could flip an edge back and forth or
// across the relief's edge.
inline bool inCircle(LatticePoint a, LatticePoint b, LatticePoint c, LatticePoint d)
{
    const std::int64_t adx = a.x - d.x, ady = a.y - d.y;
    const std::int64_t bdx = b.x - d.x, bdy = b.y - d.y;
    const std::int64_t cdx = c.x - d.x, cdy = c.y - d.y;
    const std::int64_t ad = adx * adx + ady * ady;
    const std::int64_t bd = bdx * bdx + bdy * bdy;
    const std::int64_t cd = cdx * cdx + cdy * cdy;
    const Wide det = Wide{ad} * (bdx * cdy - cdx * bdy) + Wide{bd} * (cdx * ady - adx * cdy) +
                     Wide{cd} * (adx * bdy - bdx * ady);
    return det > 0;
}

inline std::int32_t nextEdge(std::int32_t e) { return e % 3 == 2 ? e - 2 : e + 1; }
inline std::int32_t prevEdge(std::int32_t e) { return e % 3 == 0 ? e + 2 : e - 1; }

// How far the float scan may be off, in level steps: the plane's value and
// the pixel's stay below twice the level count, so a few float roundings
// stay below a tenth of this (below 1e-4 for 256 levels). Float rounding
// grows with the values, and so does the margin.
double roundingOf(std::int32_t levelCount)
{
    return 1e-3 * std::max(1.0, static_cast<double>(levelCount) / 256.0);
}

// Twice the area above which a first scan reads every second (fourth) row.
constexpr std::int64_t kSecondRowArea = 2 * 512;
constexpr std::int64_t kFourthRowArea = 2 * 2048;

// The most cache lines asked for ahead of one insertion's scans.
constexpr std::int64_t kPrefetchLines = 512;

// The rows of a facet with their plane: start + slope * i at pixel i of the
// row that begins at pixel first.
struct FacetRows {
    FacetRows(const Facet& f, std::int32_t stride)
        : f_(f), spans_(f), inverse_(1.0 / static_cast<double>(f.area2)), stride_(stride),
          slope(static_cast<float>(static_cast<double>(f.gx) * inverse_)), y_(f.yMin)
    {
    }

    bool next(std::int64_t width)
    {
        while (y_ <= f_.yMax) {
            const std::int32_t y = y_++;
            std::int64_t lo, hi;
            spans_.next(lo, hi);
            if (lo > hi || (y & (stride_ - 1)) != 0)
                continue;
            first = y * width + lo;
            count = static_cast<std::int32_t>(hi - lo + 1);
            start = static_cast<float>(
                static_cast<double>(f_.ga) +
                static_cast<double>(f_.gx * (lo - f_.v[0].x) + f_.gy * (y - f_.v[0].y)) * inverse_);
            return true;
        }
        return false;
    }

private:
    const Facet& f_;
    Spans spans_;
    double inverse_;
    std::int32_t stride_;  // a power of two

public:
    const float slope;
    std::int64_t first = 0;
    std::int32_t count = 0;
    float start = 0.0f;

private:
    std::int32_t y_;
};

// Keeps the row with the largest deviation, then finds where in that row
// the worst pixel lies.
class WorstRow {
public:
    void offer(float rowWorst, const FacetRows& rows)
    {
        if (rowWorst > worst_) {
            worst_ = rowWorst;
            first_ = rows.first;
            count_ = rows.count;
            start_ = rows.start;
        }
    }

    // The deviation and the pixel index, -1 for a facet without pixels.
    template <typename T>
    std::pair<float, std::int64_t> result(const T* gray, float slope) const
    {
        if (first_ < 0)
            return {0.0f, -1};
        std::int32_t at = 0;
        float best = -1.0f;
        for (std::int32_t i = 0; i < count_; ++i) {
            const float d = std::fabs(static_cast<float>(gray[first_ + i]) -
                                      (start_ + slope * static_cast<float>(i)));
            if (d > best) {
                best = d;
                at = i;
            }
        }
        return {worst_, first_ + at};
    }

private:
    float worst_ = 0.0f;
    std::int64_t first_ = -1;
    std::int32_t count_ = 0;
    float start_ = 0.0f;
};

// The pixel of a facet farthest (vertically) from its plane, in floats.
// Returns the distance and the pixel index (-1 for a facet without pixels).
// T is the raster's sample type, as for every scan below.
template <typename T>
std::pair<float, std::int64_t> roughWorstPlain(const Facet& f, const T* gray, std::int64_t width,
                                               const T*, std::int32_t stride)
{
    FacetRows rows(f, stride);
    WorstRow worst;
    while (rows.next(width)) {
        const T* row = gray + rows.first;
        float m = 0.0f;
        for (std::int32_t i = 0; i < rows.count; ++i) {
            const float d = std::fabs(static_cast<float>(row[i]) -
                                      (rows.start + rows.slope * static_cast<float>(i)));
            m = d > m ? d : m;
        }
        worst.offer(m, rows);
    }
    return worst.result(gray, rows.slope);
}

#ifdef KORVANTE_SIMPLIFY_AVX2
// Eight samples from at, unaligned, in the low bytes of a register, and
// widened to eight 32-bit lanes.
template <typename T>
__attribute__((target("avx2"))) inline __m128i load8(const T* at)
{
    if constexpr (sizeof(T) == 1)
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(at));
    else
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
template <typename T>
__attribute__((target("avx2"))) inline __m256i widen8(__m128i eight)
{
    if constexpr (sizeof(T) == 1)
        return _mm256_cvtepu8_epi32(eight);
    else
        return _mm256_cvtepu16_epi32(eight);
}

// The same, eight pixels at a time on processors with AVX2. Each lane keeps
// its largest deviation and where it was, so a row costs no reduction across
// the lanes; ties go to the first pixel in row order, as in the plain scan.
template <typename T>
__attribute__((target("avx2"))) std::pair<float, std::int64_t> roughWorstAvx2(
    const Facet& f, const T* gray, std::int64_t width, const T* grayEnd, std::int32_t stride)
{
    FacetRows rows(f, stride);
    // Pixel positions are counted from the facet's first row, so they fit
    // the lanes' 32 bits on any picture.
    const std::int64_t origin = static_cast<std::int64_t>(f.yMin) * width;
    const __m256 lane = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256 slopes = _mm256_mul_ps(_mm256_set1_ps(rows.slope), lane);
    const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    __m256 best = _mm256_setzero_ps();
    __m256i bestAt = _mm256_set1_epi32(-1);
    // The rows are found a batch at a time, apart from the pixel loop: the
    // edges' stepping and the lanes then each keep their values in registers.
    constexpr int kBatch = 32;
    std::int32_t rowAts[kBatch], counts[kBatch];
    float starts[kBatch];
    for (;;) {
        int n = 0;
        while (n < kBatch && rows.next(width)) {
            rowAts[n] = static_cast<std::int32_t>(rows.first - origin);
            counts[n] = rows.count;
            starts[n] = rows.start;
            ++n;
        }
        if (n == 0)
            break;
        for (int r = 0; r < n; ++r) {
            const std::int32_t rowAt = rowAts[r], count = counts[r];
            const float start = starts[r];
            const T* row = gray + origin + rowAt;
            for (std::int32_t i = 0; i < count; i += 8) {
                const T* at = row + i;
                // The picture's last row may end before eight samples do.
                __m128i eight;
                if (grayEnd - at >= 8) {
                    eight = load8(at);
                } else {
                    T tail[8] = {};
                    std::memcpy(tail, at, static_cast<std::size_t>(grayEnd - at) * sizeof(T));
                    eight = load8(tail);
                }
                const __m256 g = _mm256_cvtepi32_ps(widen8<T>(eight));
                const __m256 plane = _mm256_add_ps(
                    _mm256_set1_ps(start + rows.slope * static_cast<float>(i)), slopes);
                __m256 d = _mm256_and_ps(_mm256_sub_ps(g, plane), magnitude);
                if (count - i < 8)
                    d = _mm256_and_ps(d, _mm256_castsi256_ps(_mm256_cmpgt_epi32(
                                             _mm256_set1_epi32(count - i), laneIndex)));
                const __m256 larger = _mm256_cmp_ps(d, best, _CMP_GT_OQ);
                best = _mm256_max_ps(best, d);
                bestAt = _mm256_castps_si256(_mm256_blendv_ps(
                    _mm256_castsi256_ps(bestAt),
                    _mm256_castsi256_ps(_mm256_add_epi32(_mm256_set1_epi32(rowAt + i), laneIndex)),
                    larger));
            }
        }
    }
    alignas(32) float value[8];
    alignas(32) std::int32_t where[8];
    _mm256_store_ps(value, best);
    _mm256_store_si256(reinterpret_cast<__m256i*>(where), bestAt);
    float worst = 0.0f;
    std::int32_t worstAt = -1;
    for (int k = 0; k < 8; ++k)
        if (where[k] >= 0 && (value[k] > worst || (value[k] == worst && where[k] < worstAt))) {
            worst = value[k];
            worstAt = where[k];
        }
    return {worst, worstAt < 0 ? -1 : origin + worstAt};
}

#endif

template <typename T>
using RoughWorst = std::pair<float, std::int64_t> (*)(const Facet&, const T*, std::int64_t,
                                                      const T*, std::int32_t);

// KORVANTE_SIMPLIFY_PLAIN in the environment keeps the plain scan, so that
// it can be tested on processors with AVX2 as well.
template <typename T>
RoughWorst<T> chooseRoughWorst()
{
    if (std::getenv("KORVANTE_SIMPLIFY_PLAIN"))
        return roughWorstPlain<T>;
#ifdef KORVANTE_SIMPLIFY_AVX2
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return roughWorstAvx2<T>;
#endif
    return roughWorstPlain<T>;
}

// Only every stride-th row (counted from row 0) is read.
template <typename T>
std::pair<float, std::int64_t> roughWorst(const Facet& f, const T* gray, std::int64_t width,
                                          const T* grayEnd, std::int32_t stride)
{
    static const RoughWorst<T> chosen = chooseRoughWorst<T>();
    return chosen(f, gray, width, grayEnd, stride);
}

constexpr std::uint8_t kInside = 1;  // covers present cells
constexpr std::uint8_t kDone = 2;    // scanned and within the bound
constexpr std::uint8_t kSampled = 4; // error from some rows only: a lower bound

template <typename T>
class Mesher {
public:
    Mesher(const TileJob& job, const T* gray)
        : job_(job),
          gray_(gray),
          grayEnd_(gray + static_cast<std::ptrdiff_t>(job.width) * job.height),
          rounding_(roundingOf(job.gray->levelCount()))
    {
    }

    TileResult run()
    {
        TileResult result;
        splitRequired();
        buildBoundary();
        recoverConstrained();
        classify();
        scanning_ = true;
        for (std::int32_t t = 0; t < triangleTotal(); ++t) {
            if (flag_[static_cast<std::size_t>(t)] & kInside)
                scan(t);
            if ((t & 1023) == 0 && cancelled()) {
                result.cancelled = true;
                return result;
            }
        }
        publish();
        // Each point on the tile's edge adds one triangle when it comes.
        const std::uint64_t reserve = late_.size();
        const std::uint64_t early = job_.budget == 0 ? 0 : job_.budget > reserve ? job_.budget - reserve : 1;
        if (!refine(early) || !insertLate() || !refine(job_.budget)) {
            result.cancelled = true;
            return result;
        }
        publish();
        collect(result);
        return result;
    }

private:
    std::int32_t triangleTotal() const { return static_cast<std::int32_t>(half_.size() / 3); }
    LatticePoint at(std::int32_t edge) const
    {
        return half_[static_cast<std::size_t>(edge)].from;
    }
    bool cancelled() const { return job_.cancel && job_.cancel->load(std::memory_order_relaxed); }

    std::int32_t newTriangle(std::uint8_t flag)
    {
        const std::int32_t t = triangleTotal();
        half_.insert(half_.end(), 3, HalfEdge{});
        error_.push_back(0.0);
        candidate_.push_back(0);
        queue_.resize(static_cast<std::size_t>(t) + 1);
        flag_.push_back(static_cast<std::uint8_t>(flag & kInside));
        if (scanning_ && (flag & kInside))
            ++insideCount_;
        seen_.push_back(0);
        return t;
    }

    void setTriangle(std::int32_t t, LatticePoint a, LatticePoint b, LatticePoint c)
    {
        const auto i = static_cast<std::size_t>(3 * t);
        half_[i].from = a;
        half_[i + 1].from = b;
        half_[i + 2].from = c;
    }

    void link(std::int32_t e, std::int32_t f)
    {
        half_[static_cast<std::size_t>(e)].twin = f;
        if (f >= 0)
            half_[static_cast<std::size_t>(f)].twin = e;
    }

    // A triangle is about to change: it is scanned again (its place in the
    // queue is renewed then, before the queue is next read), and the area it
    // added to the progress (measured from its corners, which are still
    // those of its scan) is taken back.
    void touch(std::int32_t t)
    {
        if (!scanning_)
            return;
        const auto i = static_cast<std::size_t>(t);
        if (flag_[i] & kDone) {
            flag_[i] = static_cast<std::uint8_t>(flag_[i] & ~kDone);
            localDone_ -= orient(at(3 * t), at(3 * t + 1), at(3 * t + 2));
        }
        if (seen_[i] != epoch_) {
            seen_[i] = epoch_;
            dirty_.push_back(t);
        }
    }

    // p inside triangle t or on one of its edges, never on a corner.
    void insert(std::int32_t t, LatticePoint p)
    {
        for (std::int32_t k = 0; k < 3; ++k) {
            const std::int32_t e = 3 * t + k;
            if (orient(at(e), at(nextEdge(e)), p) == 0) {
                keepSplitConstrained(at(e), at(nextEdge(e)), p);
                splitEdge(e, p);
                return;
            }
        }
        splitInside(t, p);
    }

    void splitInside(std::int32_t t, LatticePoint p)
    {
        const std::int32_t e = 3 * t;
        const LatticePoint a = half_[static_cast<std::size_t>(e)].from;
        const LatticePoint b = half_[static_cast<std::size_t>(e + 1)].from;
        const LatticePoint c = half_[static_cast<std::size_t>(e + 2)].from;
        const std::int32_t hab = half_[static_cast<std::size_t>(e)].twin;
        const std::int32_t hbc = half_[static_cast<std::size_t>(e + 1)].twin;
        const std::int32_t hca = half_[static_cast<std::size_t>(e + 2)].twin;
        touch(t);
        const std::uint8_t flag = flag_[static_cast<std::size_t>(t)];
        const std::int32_t t1 = newTriangle(flag);
        const std::int32_t t2 = newTriangle(flag);
        setTriangle(t, a, b, p);
        setTriangle(t1, b, c, p);
        setTriangle(t2, c, a, p);
        link(3 * t, hab);
        link(3 * t + 1, 3 * t1 + 2);
        link(3 * t + 2, 3 * t2 + 1);
        link(3 * t1, hbc);
        link(3 * t1 + 1, 3 * t2 + 2);
        link(3 * t2, hca);
        touch(t1);
        touch(t2);
        legalize(3 * t);
        legalize(3 * t1);
        legalize(3 * t2);
    }

    // Triangle t = (x, y, z) with p on its edge x -> y becomes (x, p, z) and a
    // new (p, y, z), returned; the edges x -> p and p -> y are left to link.
    std::int32_t splitHalf(std::int32_t t, LatticePoint x, LatticePoint y, LatticePoint z,
                           std::int32_t twinZX, std::int32_t twinYZ, LatticePoint p)
    {
        touch(t);
        const std::int32_t n = newTriangle(flag_[static_cast<std::size_t>(t)]);
        setTriangle(t, x, p, z);
        setTriangle(n, p, y, z);
        link(3 * t + 2, twinZX);
        link(3 * n + 1, twinYZ);
        link(3 * t + 1, 3 * n + 2);
        touch(n);
        return n;
    }

    // p on the edge e (a -> b) of triangle (a, b, c) and, across it, of (b, a, d).
    void splitEdge(std::int32_t e, LatticePoint p)
    {
        const std::int32_t t = e / 3;
        const LatticePoint a = half_[static_cast<std::size_t>(e)].from;
        const LatticePoint b = half_[static_cast<std::size_t>(nextEdge(e))].from;
        const LatticePoint c = half_[static_cast<std::size_t>(prevEdge(e))].from;
        const std::int32_t hbc = half_[static_cast<std::size_t>(nextEdge(e))].twin;
        const std::int32_t hca = half_[static_cast<std::size_t>(prevEdge(e))].twin;
        const std::int32_t f = half_[static_cast<std::size_t>(e)].twin;

        const std::int32_t tb = splitHalf(t, a, b, c, hca, hbc, p);

        if (f >= 0) {
            const std::int32_t u = f / 3;
            const LatticePoint d = half_[static_cast<std::size_t>(prevEdge(f))].from;
            const std::int32_t had = half_[static_cast<std::size_t>(nextEdge(f))].twin;
            const std::int32_t hdb = half_[static_cast<std::size_t>(prevEdge(f))].twin;
            const std::int32_t ub = splitHalf(u, b, a, d, hdb, had, p);
            link(3 * t, 3 * ub);
            link(3 * tb, 3 * u);
            legalize(3 * ub + 1);
            legalize(3 * u + 2);
        } else {
            link(3 * t, -1);
            link(3 * tb, -1);
        }
        legalize(3 * t + 2);
        legalize(3 * tb + 1);
    }

    // The corner opposite edge e is the new point; flip until every edge
    // around it is locally Delaunay.
    void legalize(std::int32_t first)
    {
        stack_.push_back(first);
        while (!stack_.empty()) {
            const std::int32_t e = stack_.back();
            stack_.pop_back();
            const std::int32_t f = half_[static_cast<std::size_t>(e)].twin;
            if (f < 0)
                continue;
            const LatticePoint P = half_[static_cast<std::size_t>(e)].from;
            const LatticePoint Q = half_[static_cast<std::size_t>(nextEdge(e))].from;
            const LatticePoint R = half_[static_cast<std::size_t>(prevEdge(e))].from;
            const LatticePoint S = half_[static_cast<std::size_t>(prevEdge(f))].from;
            if (!inCircle(P, Q, R, S) || isConstrained(P, Q))
                continue;
            const std::int32_t t = e / 3, u = f / 3;
            touch(t);
            touch(u);
            flipEdge(e);
            stack_.push_back(3 * t);
            stack_.push_back(3 * u);
        }
    }

    // Points are told apart by their pixel number, which fits 32 bits.
    std::uint32_t pointId(LatticePoint p) const
    {
        return static_cast<std::uint32_t>(p.y) * static_cast<std::uint32_t>(job_.width) +
               static_cast<std::uint32_t>(p.x);
    }
    std::uint64_t edgeKey(LatticePoint a, LatticePoint b) const
    {
        const std::uint32_t i = pointId(a), j = pointId(b);
        return static_cast<std::uint64_t>(std::min(i, j)) << 32 | std::max(i, j);
    }
    std::uint64_t directedKey(LatticePoint a, LatticePoint b) const
    {
        return static_cast<std::uint64_t>(pointId(a)) << 32 | pointId(b);
    }
    bool isConstrained(LatticePoint a, LatticePoint b) const
    {
        return !constrained_.empty() && constrained_.count(edgeKey(a, b)) != 0;
    }
    // A point on a constrained edge leaves both halves constrained.
    void keepSplitConstrained(LatticePoint a, LatticePoint b, LatticePoint p)
    {
        if (!isConstrained(a, b))
            return;
        constrained_.erase(edgeKey(a, b));
        constrained_.insert(edgeKey(a, p));
        constrained_.insert(edgeKey(p, b));
    }

    // Edge e (P -> Q) of (P, Q, R) and its twin of (Q, P, S) become the
    // diagonal S - R: (P, S, R) and (S, Q, R). Progress shares are the
    // caller's to take back first (touch).
    void flipEdge(std::int32_t e)
    {
        const std::int32_t f = half_[static_cast<std::size_t>(e)].twin;
        const std::int32_t en = nextEdge(e), ep = prevEdge(e);
        const std::int32_t fn = nextEdge(f), fp = prevEdge(f);
        const LatticePoint P = half_[static_cast<std::size_t>(e)].from;
        const LatticePoint Q = half_[static_cast<std::size_t>(en)].from;
        const LatticePoint R = half_[static_cast<std::size_t>(ep)].from;
        const LatticePoint S = half_[static_cast<std::size_t>(fp)].from;
        const std::int32_t hRP = half_[static_cast<std::size_t>(ep)].twin;
        const std::int32_t hQR = half_[static_cast<std::size_t>(en)].twin;
        const std::int32_t hPS = half_[static_cast<std::size_t>(fn)].twin;
        const std::int32_t hSQ = half_[static_cast<std::size_t>(fp)].twin;
        const std::int32_t t = e / 3, u = f / 3;
        setTriangle(t, P, S, R);
        setTriangle(u, S, Q, R);
        link(3 * t, hPS);
        link(3 * t + 1, 3 * u + 2);
        link(3 * t + 2, hRP);
        link(3 * u, hSQ);
        link(3 * u + 1, hQR);
    }

    // The required points alone need not have the constrained segments as
    // edges: each is recovered by flipping the edges that cross it (after
    // Sloan), then every other edge is flipped until the mesh is Delaunay
    // again apart from them (Lawson), so the walk and the insertions that
    // follow see a constrained Delaunay mesh.
    void recoverConstrained()
    {
        if (job_.constrained.empty())
            return;
        edgeOf_.clear();
        outgoing_.clear();
        for (std::int32_t e = 0; e < 3 * triangleTotal(); ++e)
            noteEdge(e);
        for (const auto& [a, b] : job_.constrained) {
            recoverSegment(a, b);
            constrained_.insert(edgeKey(a, b));
        }
        for (bool flipped = true; flipped;) {
            flipped = false;
            for (std::int32_t e = 0; e < 3 * triangleTotal(); ++e) {
                const std::int32_t f = half_[static_cast<std::size_t>(e)].twin;
                if (f < e)
                    continue;
                const LatticePoint P = at(e), Q = at(nextEdge(e)), R = at(prevEdge(e)), S = at(prevEdge(f));
                if (isConstrained(P, Q) || !inCircle(P, Q, R, S))
                    continue;
                flipEdge(e);
                flipped = true;
            }
        }
        edgeOf_ = {};
        outgoing_ = {};
        last_ = 0;
    }

    void noteEdge(std::int32_t e)
    {
        const LatticePoint a = at(e);
        edgeOf_[directedKey(a, at(nextEdge(e)))] = e;
        outgoing_[pointId(a)] = e;
    }

    void recoverSegment(LatticePoint pa, LatticePoint pb)
    {
        if (edgeOf_.count(directedKey(pa, pb)) || edgeOf_.count(directedKey(pb, pa)))
            return;
        // The triangle at a that the segment leaves a through: turn around a
        // one way, and the other way where the tile's edge stops the turn.
        std::int32_t cross = -1;
        const std::int32_t start = outgoing_.at(pointId(pa));
        for (const bool forward : {true, false}) {
            std::int32_t e = start;
            do {
                const LatticePoint x = at(nextEdge(e)), y = at(prevEdge(e));
                if (orient(pa, x, pb) > 0 && orient(pa, pb, y) > 0) {
                    cross = nextEdge(e);
                    break;
                }
                const std::int32_t twin = half_[static_cast<std::size_t>(e)].twin;
                e = forward ? half_[static_cast<std::size_t>(prevEdge(e))].twin
                            : (twin < 0 ? -1 : nextEdge(twin));
            } while (e >= 0 && e != start);
            if (cross >= 0 || e == start)
                break;
        }
        if (cross < 0)
            return;
        const std::uint32_t endId = pointId(pb);
        std::deque<std::pair<LatticePoint, LatticePoint>> crossing;
        for (std::int32_t c = cross;;) {
            crossing.push_back({at(c), at(nextEdge(c))});
            const std::int32_t f = half_[static_cast<std::size_t>(c)].twin;
            const LatticePoint s = at(prevEdge(f));
            if (pointId(s) == endId)
                break;
            c = orient(pa, pb, s) > 0 ? nextEdge(f) : prevEdge(f);
        }
        const auto crosses = [&](LatticePoint u, LatticePoint v) {
            const std::int64_t su = orient(pa, pb, u), sv = orient(pa, pb, v);
            const std::int64_t ta = orient(u, v, pa), tb = orient(u, v, pb);
            return ((su > 0 && sv < 0) || (su < 0 && sv > 0)) && ((ta > 0 && tb < 0) || (ta < 0 && tb > 0));
        };
        while (!crossing.empty()) {
            const auto [u, v] = crossing.front();
            crossing.pop_front();
            const std::int32_t e = edgeOf_.at(directedKey(u, v));
            const std::int32_t f = half_[static_cast<std::size_t>(e)].twin;
            const LatticePoint p = at(prevEdge(e));
            const LatticePoint q = at(prevEdge(f));
            const std::int64_t pu = orient(p, q, u);
            const std::int64_t pv = orient(p, q, v);
            if (!((pu > 0 && pv < 0) || (pu < 0 && pv > 0))) {
                crossing.push_back({u, v});
                continue;
            }
            edgeOf_.erase(directedKey(u, v));
            edgeOf_.erase(directedKey(v, u));
            flipEdge(e);
            for (const std::int32_t t : {e / 3, f / 3})
                for (std::int32_t k = 0; k < 3; ++k)
                    noteEdge(3 * t + k);
            if (crosses(p, q))
                crossing.push_back({q, p});
        }
    }

    // Visibility walk from the last triangle; terminates on a Delaunay mesh.
    std::int32_t locate(LatticePoint p, std::int32_t t)
    {
        for (;;) {
            bool moved = false;
            ++walkTurn_;
            for (std::int32_t k = 0; k < 3; ++k) {
                const std::int32_t e = 3 * t + static_cast<std::int32_t>((walkTurn_ + k) % 3);
                if (orient(at(e), at(nextEdge(e)), p) < 0) {
                    const std::int32_t f = half_[static_cast<std::size_t>(e)].twin;
                    if (f < 0)
                        return t;  // outside the tile: not reached for valid input
                    t = f / 3;
                    moved = true;
                    break;
                }
            }
            if (!moved)
                return t;
        }
    }

    // The tile's corners, then every required point in a shuffled order
    // (sorted input would make each insertion flip long fans).
    void buildBoundary()
    {
        const LatticePoint corners[4] = {{job_.x0, job_.y0}, {job_.x1, job_.y0}, {job_.x1, job_.y1}, {job_.x0, job_.y1}};
        const std::int32_t t0 = newTriangle(0);
        const std::int32_t t1 = newTriangle(0);
        setTriangle(t0, corners[0], corners[1], corners[2]);
        setTriangle(t1, corners[0], corners[2], corners[3]);
        link(3 * t0 + 2, 3 * t1);
        last_ = t0;

        for (const LatticePoint p : early_)
            place(p);
    }

    // Inserts p unless it is a vertex already.
    void place(LatticePoint p)
    {
        const std::int32_t t = locate(p, last_);
        bool known = false;
        for (std::int32_t k = 0; k < 3; ++k) {
            const LatticePoint q = at(3 * t + k);
            known = known || (q.x == p.x && q.y == p.y);
        }
        if (!known)
            insert(t, p);
        last_ = t;
    }

    bool tileCell(std::int32_t c, std::int32_t r) const
    {
        if (c < job_.x0 || r < job_.y0 || c >= job_.x1 || r >= job_.y1)
            return false;
        return !job_.present ||
               job_.present[static_cast<std::size_t>(r) * static_cast<std::size_t>(job_.width - 1) +
                            static_cast<std::size_t>(c)] != 0;
    }

    // Points inside the tile, and points on its edge where present cells
    // meet missing ones, come first: with them every edge between present
    // and missing cells is a mesh edge. The other points on the tile's edge
    // (the picture border, the seams) come after refinement: inserted first
    // they would fan long slivers across the tile that every later point
    // would flip and scan again.
    void splitRequired()
    {
        for (const LatticePoint p : job_.required) {
            const bool onEdge = p.x == job_.x0 || p.x == job_.x1 || p.y == job_.y0 || p.y == job_.y1;
            if (!onEdge) {
                early_.push_back(p);
                continue;
            }
            const int n = int{tileCell(p.x - 1, p.y - 1)} + int{tileCell(p.x, p.y - 1)} +
                          int{tileCell(p.x - 1, p.y)} + int{tileCell(p.x, p.y)};
            const int m = (p.x == job_.x0 || p.x == job_.x1 ? 1 : 2) * (p.y == job_.y0 || p.y == job_.y1 ? 1 : 2);
            if (n > 0 && n < m)
                early_.push_back(p);
            else if (n == m)
                late_.push_back(p);
        }
        // In Z order: each point lies near the last, so the walk to it is
        // short, while the order still spreads over the tile level by level.
        const auto zOrder = [](LatticePoint p) {
            std::uint64_t key = 0;
            for (int bit = 0; bit < 31; ++bit) {
                key |= static_cast<std::uint64_t>((static_cast<std::uint32_t>(p.x) >> bit) & 1u) << (2 * bit);
                key |= static_cast<std::uint64_t>((static_cast<std::uint32_t>(p.y) >> bit) & 1u) << (2 * bit + 1);
            }
            return key;
        };
        std::sort(early_.begin(), early_.end(),
                  [&](LatticePoint a, LatticePoint b) { return zOrder(a) < zOrder(b); });
        // Along the tile's edge each point lies beside the last one.
        const auto around = [this](LatticePoint p) -> std::int64_t {
            const std::int64_t w = job_.x1 - job_.x0, h = job_.y1 - job_.y0;
            if (p.y == job_.y0)
                return p.x - job_.x0;
            if (p.x == job_.x1)
                return w + (p.y - job_.y0);
            if (p.y == job_.y1)
                return w + h + (job_.x1 - p.x);
            return 2 * w + h + (job_.y1 - p.y);
        };
        std::sort(late_.begin(), late_.end(),
                  [&](LatticePoint a, LatticePoint b) { return around(a) < around(b); });
    }

    // All of them before any scan: a coarse mesh fans each new edge point
    // into triangles across the tile, which the next point changes again.
    bool insertLate()
    {
        ++epoch_;
        dirty_.clear();
        std::size_t k = 0;
        for (const LatticePoint p : late_) {
            place(p);
            if ((++k & 1023) == 0 && cancelled())
                return false;
        }
        k = 0;
        for (const std::int32_t t : dirty_) {
            scan(t);
            if ((++k & 1023) == 0 && cancelled())
                return false;
        }
        return true;
    }

    // Every boundary segment of the present cells is an edge by now, so each
    // triangle lies wholly inside or outside: the cell under its centroid says which.
    void classify()
    {
        for (std::int32_t t = 0; t < triangleTotal(); ++t) {
            const LatticePoint a = at(3 * t), b = at(3 * t + 1), c = at(3 * t + 2);
            bool inside = true;
            if (job_.present) {
                const auto sx = static_cast<std::int64_t>(a.x) + b.x + c.x;
                const auto sy = static_cast<std::int64_t>(a.y) + b.y + c.y;
                const auto cx = std::clamp<std::int64_t>(floorDiv(sx, 3), job_.x0, job_.x1 - 1);
                const auto cy = std::clamp<std::int64_t>(floorDiv(sy, 3), job_.y0, job_.y1 - 1);
                inside = job_.present[cy * (job_.width - 1) + cx] != 0;
            }
            flag_[static_cast<std::size_t>(t)] = inside ? kInside : 0;
            if (inside)
                insideCount_ += 1;
        }
    }

    Facet facet(std::int32_t t) const
    {
        Facet f;
        const LatticePoint a = at(3 * t), b = at(3 * t + 1), c = at(3 * t + 2);
        const std::int64_t W = job_.width;
        const T* gray = gray_;
        f.v[0] = a;
        f.v[1] = b;
        f.v[2] = c;
        f.ga = gray[a.y * W + a.x];
        const std::int64_t db = gray[b.y * W + b.x] - f.ga;
        const std::int64_t dc = gray[c.y * W + c.x] - f.ga;
        const std::int64_t d1x = b.x - a.x, d1y = b.y - a.y;
        const std::int64_t d2x = c.x - a.x, d2y = c.y - a.y;
        f.area2 = d1x * d2y - d2x * d1y;
        // area2 * (height - ga) = gx * (x - a.x) + gy * (y - a.y) on the plane
        f.gx = db * d2y - dc * d1y;
        f.gy = dc * d1x - db * d2x;
        // The tile's own edge is left out: its points were chosen
        // beforehand along it (the picture's border or a seam shared by two
        // tiles), within the bound.
        outline(f, job_.x0 + 1, job_.x1 - 1, job_.y0 + 1, job_.y1 - 1);
        return f;
    }

    // The worst pixel of a facet, exactly: every quantity is an integer held
    // in a double, so an exactly planar area gives exactly zero.
    std::pair<double, std::int64_t> exactWorst(const Facet& f) const
    {
        const std::int64_t W = job_.width;
        const double scale = static_cast<double>(f.area2);
        const double slope = static_cast<double>(f.gx);
        double best = 0.0;
        std::int64_t bestPixel = -1;
        Spans spans(f);
        for (std::int32_t y = f.yMin; y <= f.yMax; ++y) {
            std::int64_t lo, hi;
            spans.next(lo, hi);
            const T* row = gray_ + y * W + lo;
            const double offset = static_cast<double>(-f.area2 * f.ga - f.gx * (lo - f.v[0].x) -
                                                      f.gy * (y - f.v[0].y));
            for (std::int64_t i = 0; i <= hi - lo; ++i) {
                const double d = std::fabs(scale * row[i] + offset - slope * static_cast<double>(i));
                if (d > best) {
                    best = d;
                    bestPixel = y * W + lo + i;
                }
            }
        }
        return {best / scale, bestPixel};
    }

    // Finds the pixel of triangle t farthest (vertically) from its plane.
    // Floats first, several pixels at a time; only a triangle whose error
    // lies within the floats' rounding of the bound is measured exactly.
    void scan(std::int32_t t)
    {
        const Facet f = facet(t);
        // A large triangle is far from done: every second or fourth row
        // finds a point about as bad as the worst, at a fraction of the
        // reads. Only a full scan may find a triangle within the bound.
        const std::int32_t stride = f.area2 > kFourthRowArea ? 4 : f.area2 > kSecondRowArea ? 2 : 1;
        for (std::int32_t y = f.yMin; y <= f.yMax; y += 1) {
            const T* row = gray_ + static_cast<std::int64_t>(y) * job_.width;
            __builtin_prefetch(row + f.xMin);
            __builtin_prefetch(row + f.xMax);
        }
        auto [best, bestPixel] = roughWorst(f, gray_, job_.width, grayEnd_, stride);
        bool sampled = stride > 1;
        if (sampled && best <= job_.threshold + rounding_) {
            std::tie(best, bestPixel) = roughWorst(f, gray_, job_.width, grayEnd_, 1);
            sampled = false;
        }
        double err = best;
        if (std::fabs(err - job_.threshold) <= rounding_) {
            const auto exact = exactWorst(f);
            err = exact.first;
            bestPixel = exact.second;
        }
        const auto i = static_cast<std::size_t>(t);
        error_[i] = err;
        flag_[i] = static_cast<std::uint8_t>((flag_[i] & ~kSampled) | (sampled ? kSampled : 0));
        if (bestPixel >= 0 && err > job_.threshold) {
            candidate_[i] = static_cast<std::uint32_t>(bestPixel);
            queue_.set(t, err);
        } else {
            queue_.remove(t);
            flag_[i] = static_cast<std::uint8_t>(flag_[i] | kDone);
            localDone_ += f.area2;
        }
    }

    // The pixels of the changed triangles are mostly beyond the caches (the
    // worst point lies anywhere in the tile): asking for all their lines
    // first lets the reads overlap instead of waiting one row after another.
    void prefetchDirty() const
    {
        std::int32_t x0 = job_.x1, x1 = job_.x0, y0 = job_.y1, y1 = job_.y0;
        for (const std::int32_t t : dirty_)
            for (std::int32_t k = 0; k < 3; ++k) {
                const LatticePoint q = at(3 * t + k);
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
        if (static_cast<std::int64_t>(y1 - y0 + 1) * ((x1 - x0) / 64 + 2) > kPrefetchLines)
            return;
        for (std::int32_t y = y0; y <= y1; ++y) {
            const T* row = gray_ + static_cast<std::int64_t>(y) * job_.width;
            for (std::int32_t x = x0; x < x1 + 64; x += 64)
                __builtin_prefetch(row + std::min(x, x1));
        }
    }

    bool refine(std::uint64_t budget)
    {
        std::uint64_t steps = 0;
        while (!queue_.empty()) {
            const std::int32_t worst = queue_.top();
            const auto ti = static_cast<std::size_t>(worst);
            if (budget != 0 && insideCount_ + 2 > budget)
                break;
            queue_.pop();
            const std::uint32_t pixel = candidate_[ti];
            const LatticePoint p{static_cast<std::int32_t>(pixel % static_cast<std::uint32_t>(job_.width)),
                                 static_cast<std::int32_t>(pixel / static_cast<std::uint32_t>(job_.width))};
            ++epoch_;
            dirty_.clear();
            insert(worst, p);
            prefetchDirty();
            for (const std::int32_t t : dirty_)
                scan(t);
            if ((++steps & 511) == 0) {
                publish();
                if (cancelled())
                    return false;
            }
        }
        return true;
    }

    void publish()
    {
        if (job_.doneArea && localDone_ != published_) {
            job_.doneArea->fetch_add(localDone_ - published_);
            published_ = localDone_;
        }
        if (job_.triangleCount && insideCount_ != publishedCount_) {
            job_.triangleCount->fetch_add(static_cast<std::int64_t>(insideCount_ - publishedCount_));
            publishedCount_ = insideCount_;
        }
    }

    void collect(TileResult& result)
    {
        // The errors kept are the floats' where they were clear of the bound,
        // or from some rows only where a budget stopped refinement early; the
        // worst is measured exactly.
        double roughWorst = 0.0;
        for (std::int32_t t = 0; t < triangleTotal(); ++t) {
            const auto i = static_cast<std::size_t>(t);
            if ((flag_[i] & kInside) && (flag_[i] & kSampled))
                error_[i] = exactWorst(facet(t)).first;
            if (flag_[i] & kInside)
                roughWorst = std::max(roughWorst, error_[i]);
        }
        for (std::int32_t t = 0; t < triangleTotal(); ++t) {
            const auto i = static_cast<std::size_t>(t);
            if ((flag_[i] & kInside) && error_[i] >= roughWorst - 2 * rounding_)
                result.worstError = std::max(result.worstError, exactWorst(facet(t)).first);
        }
        const auto W = static_cast<std::uint32_t>(job_.width);
        result.corners.reserve(static_cast<std::size_t>(insideCount_) * 3);
        for (std::int32_t t = 0; t < triangleTotal(); ++t) {
            const auto i = static_cast<std::size_t>(t);
            if (!(flag_[i] & kInside))
                continue;
            for (std::int32_t k = 0; k < 3; ++k) {
                const LatticePoint p = at(3 * t + k);
                result.corners.push_back(static_cast<std::uint32_t>(p.y) * W +
                                         static_cast<std::uint32_t>(p.x));
            }
        }
    }

    const TileJob& job_;
    const T* gray_;
    const T* grayEnd_;
    const double rounding_;
    // Per half-edge the corner it starts at, held in place rather than as a
    // number, and the opposite half-edge (or -1): a flip test then finds its
    // points and links in the lines it reads the triangles from.
    struct HalfEdge {
        LatticePoint from;
        std::int32_t twin = -1;
    };
    std::vector<HalfEdge> half_;
    std::vector<double> error_;           // per triangle, level steps
    std::vector<std::uint32_t> candidate_;
    std::vector<std::uint8_t> flag_;
    std::vector<std::uint32_t> seen_;
    TriangleQueue queue_;
    std::vector<std::int32_t> dirty_;
    std::vector<std::int32_t> stack_;
    std::uint32_t epoch_ = 0;
    std::uint32_t walkTurn_ = 0;
    bool scanning_ = false;
    std::uint64_t insideCount_ = 0;
    std::uint64_t publishedCount_ = 0;
    std::unordered_set<std::uint64_t> constrained_;  // edgeKey of edges never flipped
    std::unordered_map<std::uint64_t, std::int32_t> edgeOf_;  // while recovering: half-edge by ends
    std::unordered_map<std::uint32_t, std::int32_t> outgoing_;  // while recovering: a half-edge from each point
    std::vector<LatticePoint> early_;
    std::vector<LatticePoint> late_;
    std::int32_t last_ = 0;
    std::int64_t localDone_ = 0;
    std::int64_t published_ = 0;
};

}  // namespace

TileResult meshTile(const TileJob& job)
{
    return job.gray->visit([&](const auto* gray) {
        Mesher mesher(job, gray);
        return mesher.run();
    });
}

}  // namespace korvante::simplify
