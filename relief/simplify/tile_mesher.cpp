#include "relief/simplify/tile_mesher.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>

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

inline std::int64_t floorDiv(std::int64_t a, std::int64_t b)  // b > 0
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

inline std::int32_t nextEdge(std::int32_t e) { return e % 3 == 2 ? e - 2 : e + 1; }
inline std::int32_t prevEdge(std::int32_t e) { return e % 3 == 0 ? e + 2 : e - 1; }

struct HeapEntry {
    double error;
    std::int32_t triangle;
    std::uint32_t stamp;
    bool operator<(const HeapEntry& o) const { return error < o.error; }
};

constexpr std::uint8_t kInside = 1;  // covers present cells
constexpr std::uint8_t kDone = 2;    // scanned and within the bound

class Mesher {
public:
    explicit Mesher(const TileJob& job) : job_(job) {}

    TileResult run()
    {
        TileResult result;
        buildBoundary();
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
        if (!refine()) {
            result.cancelled = true;
            return result;
        }
        publish();
        collect(result);
        return result;
    }

private:
    std::int32_t triangleTotal() const { return static_cast<std::int32_t>(corner_.size() / 3); }
    LatticePoint at(std::int32_t edge) const
    {
        return points_[corner_[static_cast<std::size_t>(edge)]];
    }
    bool cancelled() const { return job_.cancel && job_.cancel->load(std::memory_order_relaxed); }

    std::int32_t newTriangle(std::uint8_t flag)
    {
        const std::int32_t t = triangleTotal();
        corner_.insert(corner_.end(), 3, 0);
        twin_.insert(twin_.end(), 3, -1);
        error_.push_back(0.0);
        candidate_.push_back(0);
        stamp_.push_back(0);
        flag_.push_back(static_cast<std::uint8_t>(flag & kInside));
        seen_.push_back(0);
        area_.push_back(0);
        return t;
    }

    void setTriangle(std::int32_t t, std::uint32_t a, std::uint32_t b, std::uint32_t c)
    {
        const auto i = static_cast<std::size_t>(3 * t);
        corner_[i] = a;
        corner_[i + 1] = b;
        corner_[i + 2] = c;
    }

    void link(std::int32_t e, std::int32_t f)
    {
        twin_[static_cast<std::size_t>(e)] = f;
        if (f >= 0)
            twin_[static_cast<std::size_t>(f)] = e;
    }

    // A triangle changed: its old heap entry is void and it is scanned again.
    void touch(std::int32_t t)
    {
        if (!scanning_)
            return;
        const auto i = static_cast<std::size_t>(t);
        if (flag_[i] & kDone) {
            flag_[i] = static_cast<std::uint8_t>(flag_[i] & ~kDone);
            localDone_ -= area_[i];
        }
        ++stamp_[i];
        if (seen_[i] != epoch_) {
            seen_[i] = epoch_;
            dirty_.push_back(t);
        }
    }

    // p inside triangle t or on one of its edges, never on a corner.
    void insert(std::int32_t t, LatticePoint p)
    {
        const auto v = static_cast<std::uint32_t>(points_.size());
        points_.push_back(p);
        for (std::int32_t k = 0; k < 3; ++k) {
            const std::int32_t e = 3 * t + k;
            if (orient(at(e), at(nextEdge(e)), p) == 0) {
                splitEdge(e, v);
                return;
            }
        }
        splitInside(t, v);
    }

    void splitInside(std::int32_t t, std::uint32_t p)
    {
        const std::int32_t e = 3 * t;
        const std::uint32_t a = corner_[static_cast<std::size_t>(e)];
        const std::uint32_t b = corner_[static_cast<std::size_t>(e + 1)];
        const std::uint32_t c = corner_[static_cast<std::size_t>(e + 2)];
        const std::int32_t hab = twin_[static_cast<std::size_t>(e)];
        const std::int32_t hbc = twin_[static_cast<std::size_t>(e + 1)];
        const std::int32_t hca = twin_[static_cast<std::size_t>(e + 2)];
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
        touch(t);
        touch(t1);
        touch(t2);
        legalize(3 * t);
        legalize(3 * t1);
        legalize(3 * t2);
    }

    // p on the edge e (a -> b) of triangle (a, b, c) and, across it, of (b, a, d).
    void splitEdge(std::int32_t e, std::uint32_t p)
    {
        const std::int32_t t = e / 3;
        const std::uint32_t a = corner_[static_cast<std::size_t>(e)];
        const std::uint32_t b = corner_[static_cast<std::size_t>(nextEdge(e))];
        const std::uint32_t c = corner_[static_cast<std::size_t>(prevEdge(e))];
        const std::int32_t hbc = twin_[static_cast<std::size_t>(nextEdge(e))];
        const std::int32_t hca = twin_[static_cast<std::size_t>(prevEdge(e))];
        const std::int32_t f = twin_[static_cast<std::size_t>(e)];

        const std::int32_t tb = newTriangle(flag_[static_cast<std::size_t>(t)]);
        setTriangle(t, a, p, c);
        setTriangle(tb, p, b, c);
        link(3 * t + 2, hca);
        link(3 * tb + 1, hbc);
        link(3 * t + 1, 3 * tb + 2);
        touch(t);
        touch(tb);

        if (f >= 0) {
            const std::int32_t u = f / 3;
            const std::uint32_t d = corner_[static_cast<std::size_t>(prevEdge(f))];
            const std::int32_t had = twin_[static_cast<std::size_t>(nextEdge(f))];
            const std::int32_t hdb = twin_[static_cast<std::size_t>(prevEdge(f))];
            const std::int32_t ub = newTriangle(flag_[static_cast<std::size_t>(u)]);
            setTriangle(u, b, p, d);
            setTriangle(ub, p, a, d);
            link(3 * u + 2, hdb);
            link(3 * ub + 1, had);
            link(3 * u + 1, 3 * ub + 2);
            link(3 * t, 3 * ub);
            link(3 * tb, 3 * u);
            touch(u);
            touch(ub);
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
            const std::int32_t f = twin_[static_cast<std::size_t>(e)];
            if (f < 0)
                continue;
            const std::int32_t en = nextEdge(e), ep = prevEdge(e);
            const std::int32_t fn = nextEdge(f), fp = prevEdge(f);
            const std::uint32_t P = corner_[static_cast<std::size_t>(e)];
            const std::uint32_t Q = corner_[static_cast<std::size_t>(en)];
            const std::uint32_t R = corner_[static_cast<std::size_t>(ep)];
            const std::uint32_t S = corner_[static_cast<std::size_t>(fp)];
            if (!inCircle(points_[P], points_[Q], points_[R], points_[S]))
                continue;
            const std::int32_t hRP = twin_[static_cast<std::size_t>(ep)];
            const std::int32_t hQR = twin_[static_cast<std::size_t>(en)];
            const std::int32_t hPS = twin_[static_cast<std::size_t>(fn)];
            const std::int32_t hSQ = twin_[static_cast<std::size_t>(fp)];
            const std::int32_t t = e / 3, u = f / 3;
            setTriangle(t, P, S, R);
            setTriangle(u, S, Q, R);
            link(3 * t, hPS);
            link(3 * t + 1, 3 * u + 2);
            link(3 * t + 2, hRP);
            link(3 * u, hSQ);
            link(3 * u + 1, hQR);
            touch(t);
            touch(u);
            stack_.push_back(3 * t);
            stack_.push_back(3 * u);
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
                    const std::int32_t f = twin_[static_cast<std::size_t>(e)];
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
        points_ = {{job_.x0, job_.y0}, {job_.x1, job_.y0}, {job_.x1, job_.y1}, {job_.x0, job_.y1}};
        const std::int32_t t0 = newTriangle(0);
        const std::int32_t t1 = newTriangle(0);
        setTriangle(t0, 0, 1, 2);
        setTriangle(t1, 0, 2, 3);
        link(3 * t0 + 2, 3 * t1);

        std::vector<LatticePoint> order = job_.required;
        std::mt19937 random(12345u);
        std::shuffle(order.begin(), order.end(), random);
        std::int32_t last = t0;
        for (const LatticePoint p : order) {
            const std::int32_t t = locate(p, last);
            bool known = false;
            for (std::int32_t k = 0; k < 3; ++k) {
                const LatticePoint q = at(3 * t + k);
                known = known || (q.x == p.x && q.y == p.y);
            }
            if (!known)
                insert(t, p);
            last = t;
        }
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
        if (job_.triangleCount)
            job_.triangleCount->fetch_add(static_cast<std::int64_t>(insideCount_));
    }

    // Finds the pixel of triangle t farthest (vertically) from its plane.
    // Every quantity is an integer held exactly in a double, so an exactly
    // planar area gives exactly zero.
    void scan(std::int32_t t)
    {
        const LatticePoint a = at(3 * t), b = at(3 * t + 1), c = at(3 * t + 2);
        const std::int64_t W = job_.width;
        const std::uint8_t* gray = job_.gray;
        const std::int64_t ga = gray[a.y * W + a.x];
        const std::int64_t db = gray[b.y * W + b.x] - ga;
        const std::int64_t dc = gray[c.y * W + c.x] - ga;
        const std::int64_t d1x = b.x - a.x, d1y = b.y - a.y;
        const std::int64_t d2x = c.x - a.x, d2y = c.y - a.y;
        const std::int64_t area2 = d1x * d2y - d2x * d1y;
        // area2 * (height - ga) = gx * (x - a.x) + gy * (y - a.y) on the plane
        const std::int64_t gx = db * d2y - dc * d1y;
        const std::int64_t gy = dc * d1x - db * d2x;

        // The tile's own edge is left out: there every pixel is a vertex, or
        // a seam whose points were chosen for both tiles beside it.
        const LatticePoint v[3] = {a, b, c};
        const std::int32_t yMin = std::max(std::min({a.y, b.y, c.y}), job_.y0 + 1);
        const std::int32_t yMax = std::min(std::max({a.y, b.y, c.y}), job_.y1 - 1);
        const std::int32_t xMin = std::max(std::min({a.x, b.x, c.x}), job_.x0 + 1);
        const std::int32_t xMax = std::min(std::max({a.x, b.x, c.x}), job_.x1 - 1);
        const double scale = static_cast<double>(area2);
        const double slope = static_cast<double>(gx);
        double best = 0.0;
        std::int64_t bestPixel = -1;
        for (std::int32_t y = yMin; y <= yMax; ++y) {
            std::int64_t lo = xMin, hi = xMax;
            for (int k = 0; k < 3; ++k) {
                const LatticePoint p = v[k], q = v[(k + 1) % 3];
                const std::int64_t ex = q.x - p.x, ey = q.y - p.y;
                const std::int64_t n = ex * (y - p.y);
                if (ey > 0)
                    hi = std::min(hi, p.x + floorDiv(n, ey));
                else if (ey < 0)
                    lo = std::max(lo, p.x - floorDiv(n, -ey));
                else if (n < 0)
                    lo = hi + 1;
            }
            if (lo > hi)
                continue;
            const std::uint8_t* row = gray + y * W + lo;
            const std::int64_t count = hi - lo + 1;
            const double offset =
                static_cast<double>(-area2 * ga - gx * (lo - a.x) - gy * (y - a.y));
            double rowBest = 0.0;
            for (std::int64_t i = 0; i < count; ++i) {
                const double d = std::fabs(scale * row[i] + offset - slope * static_cast<double>(i));
                rowBest = d > rowBest ? d : rowBest;
            }
            if (rowBest > best) {
                best = rowBest;
                for (std::int64_t i = 0; i < count; ++i) {
                    const double d =
                        std::fabs(scale * row[i] + offset - slope * static_cast<double>(i));
                    if (d == rowBest) {
                        bestPixel = y * W + lo + i;
                        break;
                    }
                }
            }
        }
        const auto i = static_cast<std::size_t>(t);
        area_[i] = area2;
        const double err = best / scale;
        error_[i] = err;
        if (bestPixel >= 0 && err > job_.threshold) {
            candidate_[i] = static_cast<std::uint32_t>(bestPixel);
            heap_.push_back({err, t, stamp_[i]});
            std::push_heap(heap_.begin(), heap_.end());
        } else {
            flag_[i] = static_cast<std::uint8_t>(flag_[i] | kDone);
            localDone_ += area2;
        }
    }

    bool refine()
    {
        std::uint64_t steps = 0;
        while (!heap_.empty()) {
            const HeapEntry top = heap_.front();
            const auto ti = static_cast<std::size_t>(top.triangle);
            if (stamp_[ti] != top.stamp) {
                std::pop_heap(heap_.begin(), heap_.end());
                heap_.pop_back();
                continue;
            }
            if (job_.budget != 0 && insideCount_ + 2 > job_.budget)
                break;
            std::pop_heap(heap_.begin(), heap_.end());
            heap_.pop_back();
            const std::uint32_t pixel = candidate_[ti];
            const LatticePoint p{static_cast<std::int32_t>(pixel % static_cast<std::uint32_t>(job_.width)),
                                 static_cast<std::int32_t>(pixel / static_cast<std::uint32_t>(job_.width))};
            ++epoch_;
            dirty_.clear();
            insert(top.triangle, p);
            insideCount_ += 2;
            for (const std::int32_t t : dirty_)
                scan(t);
            if ((++steps & 511) == 0) {
                publish();
                if (job_.triangleCount)
                    job_.triangleCount->fetch_add(2 * 512);
                if (cancelled())
                    return false;
            }
        }
        if (job_.triangleCount)
            job_.triangleCount->fetch_add(static_cast<std::int64_t>(2 * (steps & 511)));
        return true;
    }

    void publish()
    {
        if (job_.doneArea && localDone_ != published_) {
            job_.doneArea->fetch_add(localDone_ - published_);
            published_ = localDone_;
        }
    }

    void collect(TileResult& result)
    {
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
            result.worstError = std::max(result.worstError, error_[i]);
        }
    }

    const TileJob& job_;
    std::vector<LatticePoint> points_;
    std::vector<std::uint32_t> corner_;   // per half-edge: the corner it starts at
    std::vector<std::int32_t> twin_;      // per half-edge: the opposite one, or -1
    std::vector<double> error_;           // per triangle, gray steps
    std::vector<std::uint32_t> candidate_;
    std::vector<std::uint32_t> stamp_;
    std::vector<std::uint8_t> flag_;
    std::vector<std::uint32_t> seen_;
    std::vector<std::int64_t> area_;
    std::vector<HeapEntry> heap_;
    std::vector<std::int32_t> dirty_;
    std::vector<std::int32_t> stack_;
    std::uint32_t epoch_ = 0;
    std::uint32_t walkTurn_ = 0;
    bool scanning_ = false;
    std::uint64_t insideCount_ = 0;
    std::int64_t localDone_ = 0;
    std::int64_t published_ = 0;
};

}  // namespace

TileResult meshTile(const TileJob& job)
{
    Mesher mesher(job);
    return mesher.run();
}

}  // namespace korvante::simplify
