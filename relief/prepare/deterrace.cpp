#include "relief/prepare/deterrace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace korvante {
namespace {

constexpr float kFar = std::numeric_limits<float>::infinity();
constexpr float kDiagonal = 1.41421356f;

// Distance within each plateau to the nearest cell that has a 4-neighbour
// on the chosen side (below, or above), counted from the border between the
// two: half a pixel for such a cell. Forward and backward chamfer sweeps over
// neighbours of the same height, repeated until nothing changes, so a plateau
// that winds is measured along its own cells.
std::vector<float> borderDistance(const HeightField& f, bool below)
{
    const std::int32_t w = f.width, h = f.height;
    std::vector<float> d(f.values.size(), kFar);
    auto index = [w](std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
    };
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const float v = f.at(x, y);
            if (!holdsHeight(v))
                continue;
            auto beyond = [&](std::int32_t nx, std::int32_t ny) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                    return false;
                const float n = f.at(nx, ny);
                return holdsHeight(n) && (below ? n < v : n > v);
            };
            if (beyond(x - 1, y) || beyond(x + 1, y) || beyond(x, y - 1) || beyond(x, y + 1))
                d[index(x, y)] = 0.5f;
        }
    struct Step {
        std::int32_t dx, dy;
        float cost;
    };
    static constexpr Step kForward[4] = {{-1, 0, 1.0f}, {-1, -1, kDiagonal}, {0, -1, 1.0f}, {1, -1, kDiagonal}};
    static constexpr Step kBackward[4] = {{1, 0, 1.0f}, {1, 1, kDiagonal}, {0, 1, 1.0f}, {-1, 1, kDiagonal}};
    auto relax = [&](std::int32_t x, std::int32_t y, const Step (&steps)[4]) {
        const float v = f.at(x, y);
        if (!holdsHeight(v))
            return false;
        float& here = d[index(x, y)];
        bool changed = false;
        for (const Step& s : steps) {
            const std::int32_t nx = x + s.dx, ny = y + s.dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || f.at(nx, ny) != v)
                continue;
            const float through = d[index(nx, ny)] + s.cost;
            if (through < here) {
                here = through;
                changed = true;
            }
        }
        return changed;
    };
    for (int sweep = 0; sweep < 64; ++sweep) {
        bool changed = false;
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                changed |= relax(x, y, kForward);
        for (std::int32_t y = h - 1; y >= 0; --y)
            for (std::int32_t x = w - 1; x >= 0; --x)
                changed |= relax(x, y, kBackward);
        if (!changed)
            break;
    }
    return d;
}

// Plateaus as labels: cells of equal height joined through 4-neighbours.
std::vector<std::uint32_t> plateaus(const HeightField& f)
{
    std::vector<std::uint32_t> parent(f.values.size());
    std::iota(parent.begin(), parent.end(), 0u);
    auto root = [&](std::uint32_t i) {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    const auto w = static_cast<std::uint32_t>(f.width);
    for (std::int32_t y = 0; y < f.height; ++y)
        for (std::int32_t x = 0; x < f.width; ++x) {
            const std::uint32_t i = static_cast<std::uint32_t>(y) * w + static_cast<std::uint32_t>(x);
            const float v = f.values[i];
            if (!holdsHeight(v))
                continue;
            if (x > 0 && f.values[i - 1] == v)
                parent[root(i)] = root(i - 1);
            if (y > 0 && f.values[i - w] == v)
                parent[root(i)] = root(i - w);
        }
    for (std::uint32_t i = 0; i < parent.size(); ++i)
        parent[i] = root(i);
    return parent;
}

}  // namespace

HeightField deterraced(const HeightField& in)
{
    const std::vector<float> toLower = borderDistance(in, true);
    const std::vector<float> toHigher = borderDistance(in, false);
    const std::vector<std::uint32_t> label = plateaus(in);
    // The farthest a cell of each plateau lies from its lower and its
    // higher border, for plateaus with only one of them.
    std::vector<float> farthestLower(in.values.size(), 0.0f), farthestHigher(in.values.size(), 0.0f);
    for (std::size_t i = 0; i < in.values.size(); ++i) {
        if (toLower[i] < kFar)
            farthestLower[label[i]] = std::max(farthestLower[label[i]], toLower[i]);
        if (toHigher[i] < kFar)
            farthestHigher[label[i]] = std::max(farthestHigher[label[i]], toHigher[i]);
    }
    HeightField out(in.width, in.height);
    for (std::size_t i = 0; i < in.values.size(); ++i) {
        const float v = in.values[i];
        if (!holdsHeight(v))
            continue;
        const float lo = toLower[i], hi = toHigher[i];
        float u = v;
        if (lo < kFar && hi < kFar)
            u = v - 0.5f + lo / (lo + hi);
        else if (lo < kFar)
            u = v - 0.5f + 0.5f * lo / farthestLower[label[i]];
        else if (hi < kFar)
            u = v + 0.5f - 0.5f * hi / farthestHigher[label[i]];
        out.values[i] = u;
    }
    return out;
}

}  // namespace korvante
