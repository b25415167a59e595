#include "relief/lithophane/calibration_fit.h"

#include <algorithm>
#include <cmath>

#include "relief/errors.h"
#include "relief/lithophane/light_mapping.h"
#include "relief/relief_settings.h"

namespace korvante {

namespace {

constexpr int kLeastSteps = 3;

// The middle half across and the middle 60 % up: a shaky crop or a blurred
// edge stays out of it.
constexpr double kAcrossMargin = 0.25;
constexpr double kUpMargin = 0.2;

// The light's mean over the step's central part, or -1 when more than half
// of it sits at either end of the scale.
double meanLight(const HeightRaster& photo, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                 std::int32_t y1, const std::vector<double>& linear)
{
    const Sample top = photo.topLevel();
    double sum = 0.0;
    std::int64_t count = 0;
    std::int64_t clipped = 0;
    for (std::int32_t y = y0; y < y1; ++y)
        for (std::int32_t x = x0; x < x1; ++x) {
            const Sample s = photo.at(x, y);
            sum += linear[s];
            ++count;
            if (s == 0 || s == top)
                ++clipped;
        }
    if (count == 0 || 2 * clipped > count)
        return -1.0;
    return sum / static_cast<double>(count);
}

}  // namespace

std::vector<double> stepLight(const HeightRaster& photo, int steps, const WedgeRegion& region)
{
    std::vector<double> linear(static_cast<std::size_t>(photo.levelCount()));
    const double top = std::max(1.0, static_cast<double>(photo.levelCount() - 1));
    for (std::size_t s = 0; s < linear.size(); ++s)
        linear[s] = srgbToLinear(static_cast<double>(s) / top);

    const double left = region.left * photo.width();
    const double stepWidth = (region.right - region.left) * photo.width() / steps;
    const double up = region.top * photo.height();
    const double height = (region.bottom - region.top) * photo.height();
    const auto y0 = static_cast<std::int32_t>(std::floor(up + height * kUpMargin));
    const auto y1 = std::max(y0 + 1, static_cast<std::int32_t>(std::ceil(up + height * (1.0 - kUpMargin))));
    std::vector<double> light(static_cast<std::size_t>(steps), -1.0);
    for (int i = 0; i < steps; ++i) {
        const auto x0 = static_cast<std::int32_t>(std::floor(left + (i + kAcrossMargin) * stepWidth));
        const auto x1 = std::max(x0 + 1, static_cast<std::int32_t>(std::ceil(left + (i + 1 - kAcrossMargin) * stepWidth)));
        if (x0 >= 0 && y0 >= 0 && x1 <= photo.width() && y1 <= photo.height())
            light[static_cast<std::size_t>(i)] = meanLight(photo, x0, x1, y0, y1, linear);
    }
    return light;
}

CalibrationFit fitTransmittance(std::vector<double> light, const std::vector<double>& thickness)
{
    const std::size_t n = std::min(light.size(), thickness.size());
    // Which end is the thin one is told by the light itself: the ends are
    // the steps furthest apart in thickness, so their order cannot be missed
    // unless the photo shows no wedge at all (then the fit below says so).
    std::size_t first = 0;
    std::size_t last = n;
    while (first < n && light[first] <= 0.0)
        ++first;
    while (last > first && light[last - 1] <= 0.0)
        --last;
    if (last > first + 1 && light[first] < light[last - 1])
        std::reverse(light.begin(), light.begin() + static_cast<std::ptrdiff_t>(n));

    double sd = 0.0, sy = 0.0, sdd = 0.0, sdy = 0.0;
    int used = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (light[i] <= 0.0)
            continue;
        const double y = std::log(light[i]);
        sd += thickness[i];
        sy += y;
        sdd += thickness[i] * thickness[i];
        sdy += thickness[i] * y;
        ++used;
    }
    if (used < kLeastSteps)
        throw Error(Problem(ProblemId::CalibrationTooFewSteps, used, kLeastSteps, static_cast<int>(n)));
    const double m = used;
    const double spread = m * sdd - sd * sd;
    const double slope = spread > 0.0 ? (m * sdy - sd * sy) / spread : 0.0;
    // A material that lets through more than any the lithophane takes is
    // no wedge seen from behind.
    if (!(slope < std::log(kTransmittanceRange.max)))
        throw Error(Problem(ProblemId::CalibrationNoFalloff));
    const double intercept = (sy - slope * sd) / m;

    double squares = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        if (light[i] > 0.0) {
            const double miss = std::log(light[i]) - (intercept + slope * thickness[i]);
            squares += miss * miss;
        }
    return {std::exp(slope), std::exp(intercept), std::sqrt(squares / m), used};
}

}  // namespace korvante
