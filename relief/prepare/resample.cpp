#include "relief/prepare/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvante {
namespace {

// The input pixels one output pixel draws from along an axis, and how much.
struct Taps {
    std::int32_t first = 0;
    std::vector<float> weights;
};

double keys(double t)
{
    t = std::abs(t);
    if (t < 1)
        return 1.5 * t * t * t - 2.5 * t * t + 1;
    if (t < 2)
        return -0.5 * t * t * t + 2.5 * t * t - 4 * t + 2;
    return 0;
}

std::vector<Taps> tapsFor(std::int32_t from, std::int32_t to)
{
    std::vector<Taps> taps(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (std::int32_t j = 0; j < to; ++j) {
        Taps& t = taps[static_cast<std::size_t>(j)];
        if (scale > 1.0) {
            // The output pixel covers [j, j + 1) * scale of the input's extent.
            const double lo = j * scale, hi = (j + 1) * scale;
            t.first = static_cast<std::int32_t>(std::floor(lo));
            const auto last = std::min(from - 1, static_cast<std::int32_t>(std::ceil(hi)) - 1);
            for (std::int32_t i = t.first; i <= last; ++i)
                t.weights.push_back(static_cast<float>(std::min<double>(hi, i + 1) - std::max<double>(lo, i)));
        } else {
            const double centre = (j + 0.5) * scale - 0.5;
            const auto base = static_cast<std::int32_t>(std::floor(centre));
            // Taps beyond the edge fold onto the edge pixel.
            t.first = std::max(0, base - 1);
            const std::int32_t last = std::min(from - 1, base + 2);
            t.weights.assign(static_cast<std::size_t>(last - t.first + 1), 0.0f);
            for (std::int32_t i = base - 1; i <= base + 2; ++i) {
                const std::int32_t k = std::clamp(i, std::int32_t{0}, from - 1);
                t.weights[static_cast<std::size_t>(k - t.first)] += static_cast<float>(keys(centre - i));
            }
        }
    }
    return taps;
}

// One output value from count inputs spaced stride apart.
float combine(const float* in, std::ptrdiff_t stride, const Taps& t, bool clampToTaps)
{
    double sum = 0, weight = 0, all = 0, valid = 0;
    float lo = 0, hi = 0;
    bool any = false;
    for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const float v = in[static_cast<std::ptrdiff_t>(k) * stride];
        const double w = t.weights[k];
        all += std::abs(w);
        if (!holdsHeight(v))
            continue;
        valid += std::abs(w);
        sum += w * v;
        weight += w;
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    if (!any || valid < 0.5 * all || std::abs(weight) < 1e-6)
        return std::numeric_limits<float>::quiet_NaN();
    const auto v = static_cast<float>(sum / weight);
    return clampToTaps ? std::clamp(v, lo, hi) : v;
}

}  // namespace

HeightField resampled(HeightField in, std::int32_t width, std::int32_t height)
{
    if (width == in.width && height == in.height)
        return in;
    // Across first, then down, each over whole rows for the cache.
    const std::vector<Taps> across = tapsFor(in.width, width);
    const bool cubicAcross = width > in.width;
    HeightField mid(width, in.height);
    for (std::int32_t y = 0; y < in.height; ++y) {
        const float* row = &in.values[static_cast<std::size_t>(y) * static_cast<std::size_t>(in.width)];
        for (std::int32_t x = 0; x < width; ++x) {
            const Taps& t = across[static_cast<std::size_t>(x)];
            mid.at(x, y) = combine(row + t.first, 1, t, cubicAcross);
        }
    }
    const std::vector<Taps> down = tapsFor(in.height, height);
    const bool cubicDown = height > in.height;
    HeightField out(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        const Taps& t = down[static_cast<std::size_t>(y)];
        const float* column = &mid.values[static_cast<std::size_t>(t.first) * static_cast<std::size_t>(width)];
        for (std::int32_t x = 0; x < width; ++x)
            out.at(x, y) = combine(column + x, width, t, cubicDown);
    }
    return out;
}

}  // namespace korvante
