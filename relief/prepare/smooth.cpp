#include "relief/prepare/smooth.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvante {
namespace {

std::vector<float> gaussian(double sigma)
{
    const auto radius = static_cast<std::int32_t>(std::ceil(3.0 * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * radius + 1));
    for (std::int32_t i = -radius; i <= radius; ++i)
        k[static_cast<std::size_t>(i + radius)] =
            static_cast<float>(std::exp(-0.5 * (i * i) / (sigma * sigma)));
    return k;
}

// A row of count values blurred into out; whole when every value holds a
// height.
void blurRow(const float* in, float* out, std::int32_t count, const std::vector<float>& kernel,
             bool whole)
{
    const auto radius = static_cast<std::int32_t>(kernel.size() / 2);
    for (std::int32_t i = radius; whole && i + radius < count; ++i) {
        float sum = 0, weight = 0;
        for (std::int32_t j = -radius; j <= radius; ++j) {
            const float w = kernel[static_cast<std::size_t>(j + radius)];
            sum += w * in[i + j];
            weight += w;
        }
        out[i] = sum / weight;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (whole && i >= radius && i + radius < count)
            continue;  // done above
        const float centre = in[i];
        if (!holdsHeight(centre)) {
            out[i] = centre;
            continue;
        }
        const std::int32_t lo = std::max(0, i - radius), hi = std::min(count - 1, i + radius);
        float sum = 0, weight = 0;
        for (std::int32_t j = lo; j <= hi; ++j) {
            const float v = in[j];
            if (!holdsHeight(v))
                continue;
            const float w = kernel[static_cast<std::size_t>(j - i + radius)];
            sum += w * v;
            weight += w;
        }
        out[i] = sum / weight;
    }
}

}  // namespace

HeightField smoothed(HeightField in, double sigma)
{
    if (!(sigma > 0.0))
        return in;
    const std::vector<float> kernel = gaussian(sigma);
    // Without cells left out every weight counts: the plain sums run far
    // faster than the ones that test each height.
    const bool whole = std::all_of(in.values.begin(), in.values.end(), holdsHeight);
    HeightField across(in.width, in.height);
    for (std::int32_t y = 0; y < in.height; ++y)
        blurRow(in.row(y), across.row(y), in.width, kernel, whole);
    // Down a row at a time, so every read runs along a row.
    const auto radius = static_cast<std::int32_t>(kernel.size() / 2);
    const auto w = static_cast<std::size_t>(in.width);
    HeightField out(in.width, in.height);
    std::vector<float> sum(w), weight(w);
    for (std::int32_t y = 0; y < in.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        std::fill(weight.begin(), weight.end(), 0.0f);
        const std::int32_t lo = std::max(0, y - radius), hi = std::min(in.height - 1, y + radius);
        for (std::int32_t j = lo; j <= hi; ++j) {
            const float k = kernel[static_cast<std::size_t>(j - y + radius)];
            const float* row = across.row(j);
            if (whole) {
                for (std::size_t x = 0; x < w; ++x)
                    sum[x] += k * row[x];
                for (std::size_t x = 0; x < w; ++x)
                    weight[x] += k;
                continue;
            }
            for (std::size_t x = 0; x < w; ++x) {
                const bool held = holdsHeight(row[x]);
                sum[x] += held ? k * row[x] : 0.0f;
                weight[x] += held ? k : 0.0f;
            }
        }
        const float* centre = across.row(y);
        float* target = out.row(y);
        for (std::size_t x = 0; x < w; ++x)
            target[x] = holdsHeight(centre[x]) ? sum[x] / weight[x] : centre[x];
    }
    return out;
}

}  // namespace korvante
