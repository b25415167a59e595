/*
 * Resamples heights in two separable passes: each input row is first resampled across to the
 * output width, then each output row is combined down from the rows resampled so. Taps holds one
 * axis's weights: for each output, its first input index, its weights and their total. Shrinking
 * uses area-overlap weights and enlarging uses a Keys cubic, and the same weights are also laid
 * out tap by tap for vector loops. Rows or columns with a cell lacking a height (NaN) go through
 * combine, which leaves such cells out. The others take a gather-and-sum path whose sums come out
 * the same.
 */
#include "relief/prepare/resample.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace korvante {
namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// Keys cubic with a = -0.5: 1 at 0, 0 at 1 and 2, negative between them. A weighted sum with it
// can therefore overshoot its neighbours.
double keys(double t)
{
    t = std::abs(t);
    if (t < 1)
        return 1.5 * t * t * t - 2.5 * t * t + 1;
    if (t < 2)
        return -0.5 * t * t * t + 2.5 * t * t - 4 * t + 2;
    return 0;
}

// Below this the weights that count cancel out and no height is left.
constexpr double kNoWeight = 1e-6;

// One output value from the n inputs at(0) .. at(n - 1), some of which may
// lack a height.
template <class At>
float combine(At at, const float* weights, std::int32_t n, bool clampToTaps)
{
    double sum = 0, weight = 0, all = 0, valid = 0;
    float lo = 0, hi = 0;
    bool any = false;
    for (std::int32_t k = 0; k < n; ++k) {
        const float v = at(k);
        const double w = weights[k];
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
    // An output has no height when no tap holds one, when the taps holding one carry under half
    // the absolute weight, or when their weights cancel. With box weights 1, 1, 1 and one height,
    // valid 1 < 1.5 gives NaN; with weights 1, 1 and one height, that height comes out.
    if (!any || valid < 0.5 * all || std::abs(weight) < kNoWeight)
        return kNone;
    const auto v = static_cast<float>(sum / weight);
    // The cubic's negative lobes are cut off by clamping to the range of the taps holding a
    // height.
    return clampToTaps ? std::clamp(v, lo, hi) : v;
}

// A row resampled across, where some value may lack a height.
void resampleHeldRow(const float* in, float* out, const Taps& t)
{
    const auto count = static_cast<std::int32_t>(t.first.size());
    for (std::int32_t j = 0; j < count; ++j) {
        const float* from = in + t.first[static_cast<std::size_t>(j)];
        // Output j reads count(j) inputs starting at first[j], with the cubic clamp only when
        // enlarging.
        out[j] = combine([from](std::int32_t k) { return from[k]; }, t.weightsOf(j), t.count(j), t.cubic);
    }
}

// Scratch rows of a resampling across, one set a band.
struct AcrossRows {
    std::vector<float> tap, lo, hi;
    std::vector<double> sum;
};

// A row resampled across where every value holds a height: the sums of all
// outputs at once, tap by tap, each tap's values gathered first so that the
// arithmetic runs on vectors; the same sums, in the same order, as combine's.
void resampleWholeRow(const float* in, float* out, const Taps& t, AcrossRows& rows)
{
    const auto count = static_cast<std::int32_t>(t.first.size());
    const auto size = static_cast<std::size_t>(count);
    rows.tap.resize(size);
    rows.sum.assign(size, 0.0);
    float* tap = rows.tap.data();
    double* sum = rows.sum.data();
    float* lo = nullptr;
    float* hi = nullptr;
    if (t.cubic) {
        rows.lo.resize(size);
        rows.hi.resize(size);
        lo = rows.lo.data();
        hi = rows.hi.data();
    }
    // The spread arrays are tap-major: entry k * count + j is tap k of output j, so each pass over
    // k gathers and sums one tap for every output.
    const std::int32_t n = t.spreadTaps;
    for (std::int32_t k = 0; k < n; ++k) {
        const std::int32_t* index = t.spreadIndex.data() + static_cast<std::size_t>(k) * size;
        const float* weight = t.spreadWeight.data() + static_cast<std::size_t>(k) * size;
        for (std::int32_t j = 0; j < count; ++j)
            tap[j] = in[index[j]];
        for (std::int32_t j = 0; j < count; ++j)
            sum[j] += static_cast<double>(weight[j]) * tap[j];
        if (!t.cubic)
            continue;
        // The first tap seeds each output's range; later taps only widen it.
        if (k == 0) {
            std::copy(tap, tap + count, lo);
            std::copy(tap, tap + count, hi);
            continue;
        }
        for (std::int32_t j = 0; j < count; ++j)
            lo[j] = std::min(lo[j], tap[j]);
        for (std::int32_t j = 0; j < count; ++j)
            hi[j] = std::max(hi[j], tap[j]);
    }
    const double* total = t.total.data();
    for (std::int32_t j = 0; j < count; ++j)
        out[j] = static_cast<float>(sum[j] / total[j]);
    if (t.cubic)
        for (std::int32_t j = 0; j < count; ++j) {
            // std::clamp, in a form that runs on vectors.
            const float v = out[j] < lo[j] ? lo[j] : out[j];
            out[j] = hi[j] < v ? hi[j] : v;
        }
    // Outputs whose weights sum to almost nothing get no height, as combine gives them.
    if (t.someWithoutWeight)
        for (std::int32_t j = 0; j < count; ++j)
            if (std::abs(total[j]) < kNoWeight)
                out[j] = kNone;
}

}  // namespace

Taps::Taps(std::int32_t from, std::int32_t to)
    : first(static_cast<std::size_t>(to)), cubic(to > from)
{
    offset.reserve(static_cast<std::size_t>(to) + 1);
    offset.push_back(0);
    total.reserve(static_cast<std::size_t>(to));
    const double scale = static_cast<double>(from) / to;
    for (std::int32_t j = 0; j < to; ++j) {
        std::int32_t& f = first[static_cast<std::size_t>(j)];
        const std::size_t start = weights.size();
        // Shrinking 5 to 2, scale 2.5: output 0 covers [0, 2.5) with weights 1, 1, 0.5; output 1
        // covers [2.5, 5) with weights 0.5, 1, 1. Each total is 2.5.
        if (scale > 1.0) {
            // The output pixel covers [j, j + 1) * scale of the input's extent.
            const double lo = j * scale, hi = (j + 1) * scale;
            f = static_cast<std::int32_t>(std::floor(lo));
            // ceil(hi) - 1 is the last input the span touches; the min keeps rounding from
            // stepping past the input's end.
            const auto last = std::min(from - 1, static_cast<std::int32_t>(std::ceil(hi)) - 1);
            for (std::int32_t i = f; i <= last; ++i)
                weights.push_back(static_cast<float>(std::min<double>(hi, i + 1) - std::max<double>(lo, i)));
        } else {
            // Output centre j in input coordinates. Enlarging 2 to 4, scale 0.5, j = 0 gives
            // centre -0.25 and base -1. Its taps -2 .. 1 fold onto inputs 0, 0, 0, 1.
            const double centre = (j + 0.5) * scale - 0.5;
            const auto base = static_cast<std::int32_t>(std::floor(centre));
            // Taps beyond the edge fold onto the edge pixel.
            f = std::max(0, base - 1);
            const std::int32_t last = std::min(from - 1, base + 2);
            weights.resize(start + static_cast<std::size_t>(last - f + 1), 0.0f);
            for (std::int32_t i = base - 1; i <= base + 2; ++i) {
                const std::int32_t k = std::clamp(i, std::int32_t{0}, from - 1);
                weights[start + static_cast<std::size_t>(k - f)] += static_cast<float>(keys(centre - i));
            }
        }
        offset.push_back(static_cast<std::int32_t>(weights.size()));
        double sum = 0;
        for (std::size_t k = start; k < weights.size(); ++k)
            sum += weights[k];
        total.push_back(sum);
        // Noted so that resampleWholeRow scans its outputs for a zero total only when some exist.
        someWithoutWeight |= std::abs(sum) < kNoWeight;
    }
    const std::int32_t n = spreadTaps = widest();
    spreadIndex.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(to));
    spreadWeight.resize(spreadIndex.size(), 0.0f);
    for (std::int32_t j = 0; j < to; ++j)
        for (std::int32_t k = 0; k < n; ++k) {
            const std::size_t at = static_cast<std::size_t>(k) * static_cast<std::size_t>(to) + static_cast<std::size_t>(j);
            const bool own = k < count(j);
            // Padding beyond count(j) repeats the output's first input with weight 0. It adds
            // nothing to the sum, and being a value already taken it leaves lo and hi unchanged.
            spreadIndex[at] = first[static_cast<std::size_t>(j)] + (own ? k : 0);
            spreadWeight[at] = own ? weightsOf(j)[k] : 0.0f;
        }
}

std::int32_t Taps::widest() const
{
    std::int32_t n = 0;
    for (std::size_t j = 0; j < first.size(); ++j)
        n = std::max(n, count(static_cast<std::int32_t>(j)));
    return n;
}

// rows_ keeps at most as many source rows as the widest output row reads, capped at the source
// height. Each row it takes is resampled across by the lambda. The lambda takes the whole-row path
// unless holes is set and the row lacks a height somewhere. The scratch buffers live in the
// lambda.
ResampledRows::ResampledRows(RowSource& from, std::int32_t width, std::int32_t height, bool holes)
    : RowSource(width, height), across_(from.width(), width), down_(from.height(), height),
      rows_(from, width, std::min(down_.widest(), from.height()), holes,
            [this, holes, fromWidth = from.width(), scratch = std::make_shared<AcrossRows>()](
                const float* in, float* out) {
                if (!holes || !anyWithoutHeight(in, fromWidth))
                    resampleWholeRow(in, out, across_, *scratch);
                else
                    resampleHeldRow(in, out, across_);
            }),
      sum_(static_cast<std::size_t>(width)), lo_(static_cast<std::size_t>(width)),
      hi_(static_cast<std::size_t>(width)), out_(static_cast<std::size_t>(width))
{
}

// Output row y combines input rows first .. first + n - 1, already resampled across. The result
// lives in out_ and is overwritten by the next call.
const float* ResampledRows::row(std::int32_t y)
{
    const std::int32_t first = down_.first[static_cast<std::size_t>(y)];
    const std::int32_t n = down_.count(y);
    rows_.reach(first, first + n - 1);
    tapRows_.resize(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < n; ++k)
        tapRows_[static_cast<std::size_t>(k)] = rows_.row(first + k);
    const float* w = down_.weightsOf(y);
    const std::int32_t width = this->width();
    float* out = out_.data();
    // If any of those rows has a cell without a height, each column is combined on its own,
    // dropping such cells.
    if (rows_.holed(first, first + n - 1)) {
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = combine([this, x](std::int32_t k) { return tapRows_[static_cast<std::size_t>(k)][x]; },
                             w, n, down_.cubic);
        return out;
    }
    const double total = down_.total[static_cast<std::size_t>(y)];
    // A near-zero weight total leaves the whole row without a height, as combine would.
    if (std::abs(total) < kNoWeight) {
        std::fill(out, out + width, kNone);
        return out;
    }
    double* sum = sum_.data();
    float* lo = lo_.data();
    float* hi = hi_.data();
    std::fill(sum, sum + width, 0.0);
    for (std::int32_t k = 0; k < n; ++k) {
        const float* r = tapRows_[static_cast<std::size_t>(k)];
        const double wk = w[k];
        for (std::int32_t x = 0; x < width; ++x)
            sum[x] += wk * r[x];
        if (k == 0) {
            std::copy(r, r + width, lo);
            std::copy(r, r + width, hi);
            continue;
        }
        for (std::int32_t x = 0; x < width; ++x) {
            lo[x] = std::min(lo[x], r[x]);
            hi[x] = std::max(hi[x], r[x]);
        }
    }
    for (std::int32_t x = 0; x < width; ++x)
        out[x] = static_cast<float>(sum[x] / total);
    // Enlarging clamps each column to its taps' range, as combine does.
    if (down_.cubic)
        for (std::int32_t x = 0; x < width; ++x)
            out[x] = std::clamp(out[x], lo[x], hi[x]);
    return out;
}

}  // namespace korvante
