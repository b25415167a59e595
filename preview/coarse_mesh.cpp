/*
 * Thins a triangle list by snapping corners to cubes. coarseTriangles returns the mesh as it is
 * when it is already small or its box has no finite size. Otherwise it sizes the cubes from the
 * total area and calls cluster(). The first pass of cluster() gives each corner's cube a number
 * through KeyNumbers and adds the corner to that cube's sums. The second pass drops collapsed and
 * repeated triangles and writes each kept corner as its cube's mean. When a pass runs over its
 * limits the cubes grow by half and it is tried again.
 */
#include "preview/coarse_mesh.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace korvante {
namespace {

// Marks a free slot. No key built here reaches it, since three 21-bit fields stay below 2^63.
constexpr std::uint64_t kEmpty = ~std::uint64_t{0};

// Keys to small numbers in the order they first come, by open addressing:
// a mesh of millions of triangles asks for a place three times a triangle.
class KeyNumbers {
public:
    // A power of two of at least 64 slots and at least twice the expected keys; for example, 100
    // expected gives 256. slotOf and the probe step both rely on the power of two.
    explicit KeyNumbers(std::size_t expected)
        : slots_(std::bit_ceil(std::max<std::size_t>(64, 2 * expected)), Slot{kEmpty, 0})
    {
    }

    // The key's number; a new key gets the next one.
    std::uint32_t number(std::uint64_t key, bool& added)
    {
        // Keeps the table at most half full, so the probe below always meets a free slot.
        if (2 * (count_ + 1) > slots_.size())
            grow();
        std::size_t i = slotOf(key);
        while (slots_[i].key != kEmpty) {
            if (slots_[i].key == key) {
                added = false;
                return slots_[i].value;
            }
            // Linear probing, wrapping through the power-of-two mask.
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = {key, static_cast<std::uint32_t>(count_)};
        added = true;
        return static_cast<std::uint32_t>(count_++);
    }

    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::uint64_t key;
        std::uint32_t value;
    };
    std::size_t slotOf(std::uint64_t key) const
    {
        // Fibonacci hashing spreads neighbouring cubes over the table.
        const std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
        // Takes the top log2(size) bits of the product; 256 slots use the top 8.
        return static_cast<std::size_t>(h >> (64 - std::countr_zero(slots_.size())));
    }
    void grow()
    {
        // Doubles the table and places each key again under the new hash. Values move with their
        // keys, so numbers already handed out stay valid.
        std::vector<Slot> old(2 * slots_.size(), Slot{kEmpty, 0});
        old.swap(slots_);
        for (const Slot& s : old) {
            if (s.key == kEmpty)
                continue;
            std::size_t i = slotOf(s.key);
            while (slots_[i].key != kEmpty)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = s;
        }
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Half the length of the cross product of two edges from the first corner.
double triangleArea(const float* p)
{
    const double ux = p[3] - p[0], uy = p[4] - p[1], uz = p[5] - p[2];
    const double vx = p[6] - p[0], vy = p[7] - p[1], vz = p[8] - p[2];
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

// Cubes per axis are kept below 2^20, so a cube's three numbers fit a key
// and three place numbers below 2^21 fit another.
constexpr double kMostCubes = 1 << 20;
constexpr std::size_t kMostPlaces = std::size_t{1} << 21;

struct Clustered {
    std::vector<float> corners;
    bool fits = true;  // within twice the target and the key's room
};

Clustered cluster(const std::vector<float>& corners, const Point3D& min, double side,
                  std::size_t target)
{
    const std::size_t triangles = corners.size() / 9;
    // Sized for every corner to be new, but no larger than eight times the target.
    KeyNumbers places(std::min(3 * triangles, 8 * target));
    std::vector<std::array<double, 4>> sums;  // x, y, z and how many
    std::vector<std::uint32_t> placeOf(3 * triangles);
    const double scale = 1.0 / side;
    for (std::size_t k = 0; k < 3 * triangles; ++k) {
        const float* p = &corners[3 * k];
        auto cube = [&](float v, double from) {
            // The cube's index along one axis, floor((v − from) / side), clamped at 0.
            return static_cast<std::uint64_t>(std::max(0.0, std::floor((v - from) * scale)));
        };
        // Three 21-bit cube indices, x highest. The floor on side in coarseTriangles keeps each
        // index at most 2^20.
        const std::uint64_t key = (cube(p[0], min.x) << 42) | (cube(p[1], min.y) << 21) |
                                  cube(p[2], min.z);
        bool added = false;
        const std::uint32_t n = places.number(key, added);
        if (added) {
            // Place numbers must fit the 21-bit fields of the triangle key below, so too many
            // places fails and the caller widens the cubes.
            if (places.size() > kMostPlaces)
                return {{}, false};
            sums.push_back({0, 0, 0, 0});
        }
        auto& s = sums[n];
        s[0] += p[0];
        s[1] += p[1];
        s[2] += p[2];
        s[3] += 1;
        placeOf[k] = n;
    }

    Clustered out;
    KeyNumbers kept(2 * target);
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint32_t a = placeOf[3 * t], b = placeOf[3 * t + 1], c = placeOf[3 * t + 2];
        // Two corners in one place collapse the triangle.
        if (a == b || b == c || a == c)
            continue;
        // Sorted, so the same three places in any order form one key, and the first triangle met
        // is kept.
        std::array<std::uint64_t, 3> sorted{a, b, c};
        std::sort(sorted.begin(), sorted.end());
        bool added = false;
        kept.number((sorted[0] << 42) | (sorted[1] << 21) | sorted[2], added);
        if (!added)
            continue;
        if (kept.size() > 2 * target)
            return {{}, false};
        // Written in the triangle's own corner order a, b, c, so its turning sense is kept.
        for (std::uint32_t place : {a, b, c}) {
            const auto& s = sums[place];
            out.corners.push_back(static_cast<float>(s[0] / s[3]));
            out.corners.push_back(static_cast<float>(s[1] / s[3]));
            out.corners.push_back(static_cast<float>(s[2] / s[3]));
        }
    }
    return out;
}

}  // namespace

std::vector<float> coarseTriangles(const std::vector<float>& corners, const Point3D& min,
                                   const Point3D& max, std::size_t target)
{
    const std::size_t triangles = corners.size() / 9;
    // A target of 0 also leaves the mesh as it is.
    if (triangles <= target || target == 0)
        return corners;
    double area = 0;
    for (std::size_t t = 0; t < triangles; ++t)
        area += triangleArea(&corners[9 * t]);
    const double extent = std::max({max.x - min.x, max.y - min.y, max.z - min.z});
    // A box that is flat in every axis, or not finite, is returned as it is.
    if (!(extent > 0.0) || !std::isfinite(extent))
        return corners;
    // A surface cut into cubes of side s keeps about area / s^2 places, and
    // twice as many triangles join them.
    double side = std::max(std::sqrt(2.0 * area / static_cast<double>(target)), extent / kMostCubes);
    // Used when the area is not finite, since a NaN area makes side NaN. An area of 0 still yields
    // extent / 2^20.
    if (!std::isfinite(side) || !(side > 0.0))
        side = extent / std::sqrt(static_cast<double>(target));
    // Each failure widens the cubes by half; after 16 tries they are about 657 times the first
    // side.
    for (int attempt = 0; attempt < 16; ++attempt) {
        Clustered c = cluster(corners, min, side, target);
        if (c.fits)
            return std::move(c.corners);
        side *= 1.5;
    }
    // Returns an empty mesh when no size fitted.
    return {};
}

}  // namespace korvante
