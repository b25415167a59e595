/*
 * Blurs rows with a Gaussian: each row is blurred across as it enters a window of rows, and then
 * each output row is summed down that window. Both passes take in only cells that hold a height.
 * Where a row or the whole window holds every height, the grouped sums of addTerms are used and
 * divided by the weights they used. Elsewhere each cell divides its weighted sum of held heights
 * by the weights of those heights, and a cell without a height is passed on unchanged.
 */
#include "relief/prepare/smooth.h"

#include <algorithm>
#include <cmath>

namespace korvante {
namespace {

std::vector<float> gaussian(double sigma)
{
    // Three sigmas each side: sigma 1.5 gives radius 5 and 11 weights. The weights are not scaled
    // to sum to 1; every sum is divided by the weights it used.
    const auto radius = static_cast<std::int32_t>(std::ceil(3.0 * sigma));
    std::vector<float> k(static_cast<std::size_t>(2 * radius + 1));
    for (std::int32_t i = -radius; i <= radius; ++i)
        k[static_cast<std::size_t>(i + radius)] =
            static_cast<float>(std::exp(-0.5 * (i * i) / (sigma * sigma)));
    return k;
}

// acc[i] += k[0] * in[0][i] + ... + k[n - 1] * in[n - 1][i] for i < count,
// added one term after the other as a single sum would be, so that the
// result is the same to the bit, but four terms a time through acc.
void addTerms(float* acc, const float* const* in, const float* k, std::int32_t n, std::int32_t count)
{
    std::int32_t t = 0;
    for (; t + 4 <= n; t += 4) {
        const float* a = in[t];
        const float* b = in[t + 1];
        const float* c = in[t + 2];
        const float* d = in[t + 3];
        const float ka = k[t], kb = k[t + 1], kc = k[t + 2], kd = k[t + 3];
        for (std::int32_t i = 0; i < count; ++i)
            acc[i] = (((acc[i] + ka * a[i]) + kb * b[i]) + kc * c[i]) + kd * d[i];
    }
    for (; t < n; ++t) {
        const float* a = in[t];
        const float ka = k[t];
        for (std::int32_t i = 0; i < count; ++i)
            acc[i] += ka * a[i];
    }
}

// The mean of the heights around in[i] that exist, with the weights of
// kernel; no height where in[i] has none.
float heldMean(const float* in, std::int32_t i, std::int32_t count, const std::vector<float>& kernel)
{
    const float centre = in[i];
    if (!holdsHeight(centre))
        return centre;
    const auto radius = static_cast<std::int32_t>(kernel.size() / 2);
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
    // The centre holds a height and brings the kernel's middle weight, exp(0) = 1, so weight is
    // never zero.
    return sum / weight;
}

// A row of count values blurred into out; whole when every value holds a
// height, so that the cells whose kernel lies within the row take the plain
// sums.
void blurRow(const float* in, float* out, std::int32_t count, const std::vector<float>& kernel,
             float wholeWeight, bool whole)
{
    const auto radius = static_cast<std::int32_t>(kernel.size() / 2);
    // Cells radius .. count - radius - 1 have the whole kernel inside the row: count 20 and radius
    // 5 give inner 10, cells 5..14.
    const std::int32_t inner = whole ? std::max(0, count - 2 * radius) : 0;
    if (inner > 0) {
        float* acc = out + radius;
        std::fill(acc, acc + inner, 0.0f);
        std::vector<const float*> taps(kernel.size());
        for (std::size_t j = 0; j < kernel.size(); ++j)
            taps[j] = in + j;
        addTerms(acc, taps.data(), kernel.data(), static_cast<std::int32_t>(kernel.size()), inner);
        for (std::int32_t i = 0; i < inner; ++i)
            acc[i] /= wholeWeight;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (inner > 0 && i == radius)
            i += inner;  // done above
        if (i < count)
            out[i] = heldMean(in, i, count, kernel);
    }
}

}  // namespace

SmoothedRows::SmoothedRows(RowSource& from, double sigma, bool holes)
    : RowSource(from.width(), from.height()), kernel_(gaussian(sigma)),
      radius_(static_cast<std::int32_t>(kernel_.size() / 2)), whole_(0.0f),
      across_(from, from.width(), std::min(2 * radius_ + 1, from.height()), holes,
              [this, holes](const float* in, float* out) {
                  // whole_ is summed in the constructor's body, before any row can be asked for,
                  // so this reads the finished sum.
                  blurRow(in, out, width(), kernel_, whole_, !holes || !anyWithoutHeight(in, width()));
              }),
      sum_(static_cast<std::size_t>(from.width())), weight_(static_cast<std::size_t>(from.width())),
      out_(static_cast<std::size_t>(from.width()))
{
    for (const float k : kernel_)
        whole_ += k;
}

const float* SmoothedRows::row(std::int32_t y)
{
    const std::int32_t lo = std::max(0, y - radius_), hi = std::min(height() - 1, y + radius_);
    across_.reach(lo, hi);
    const std::int32_t w = width();
    const std::int32_t n = hi - lo + 1;
    // At the top or bottom the kernel is cut: y = 2 and radius 5 give lo 0, so k starts at
    // kernel[3], the weight of row 0.
    const float* k = kernel_.data() + (lo - y + radius_);
    float* target = out_.data();
    // The across pass keeps a cell without a height without one, so a window whose rows hold every
    // height needs no per-cell test. Dividing by the weights of only the rows present keeps cut
    // edge rows from being scaled down.
    if (!across_.holed(lo, hi)) {
        std::vector<const float*> rows(static_cast<std::size_t>(n));
        float weight = 0;
        for (std::int32_t j = 0; j < n; ++j) {
            rows[static_cast<std::size_t>(j)] = across_.row(lo + j);
            weight += k[j];
        }
        std::fill(target, target + w, 0.0f);
        addTerms(target, rows.data(), k, n, w);
        for (std::int32_t x = 0; x < w; ++x)
            target[x] /= weight;
        return target;
    }
    std::fill(sum_.begin(), sum_.end(), 0.0f);
    std::fill(weight_.begin(), weight_.end(), 0.0f);
    for (std::int32_t j = 0; j < n; ++j) {
        const float* row = across_.row(lo + j);
        for (std::int32_t x = 0; x < w; ++x) {
            const bool held = holdsHeight(row[x]);
            sum_[static_cast<std::size_t>(x)] += held ? k[j] * row[x] : 0.0f;
            weight_[static_cast<std::size_t>(x)] += held ? k[j] : 0.0f;
        }
    }
    const float* centre = across_.row(y);
    // A held centre brings its own weight, kernel[radius] = 1, so the division never meets a zero
    // weight.
    for (std::int32_t x = 0; x < w; ++x)
        target[x] = holdsHeight(centre[x]) ? sum_[static_cast<std::size_t>(x)] / weight_[static_cast<std::size_t>(x)]
                                           : centre[x];
    return target;
}

}  // namespace korvante
