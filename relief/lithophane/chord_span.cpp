#include "relief/lithophane/chord_span.h"

#include <algorithm>
#include <cmath>

namespace korvante {

namespace {

// A quarter of the error goes to the chord: the span grows with its square
// root, so a larger share would widen the triangles little and take much
// from the thickness's own bound.
constexpr double kChordShare = 0.25;

}  // namespace

ChordSpan chordSpan(const Plate& plate, double maxError)
{
    const double radius = plate.shape.radius();
    const std::int32_t cells = plate.wraps ? plate.width : plate.width - 1;
    if (radius <= 0.0 || cells < 2)
        return {};
    // With the picture outside the surface stands out from the back; inside
    // it lies within the back's radius.
    const double thickest =
        std::max(plate.frameThickness,
                 *std::max_element(plate.thicknessByLevel.begin(), plate.thicknessByLevel.end()));
    const double rho = radius + (!plate.shape.inside() ? thickest : 0.0);
    const double step = plate.columnS[1] - plate.columnS[0];
    const auto sagitta = [&](std::int32_t columns) {
        return rho * (1.0 - std::cos(columns * step / radius / 2.0));
    };
    // However large the error, a chord outside must not reach the back
    // behind it.
    const double thinnest =
        *std::min_element(plate.thicknessByLevel.begin(), plate.thicknessByLevel.end());
    const double allowed = std::min(kChordShare * maxError, thinnest / 2.0);
    const double widest = 2.0 * std::acos(std::max(-1.0, 1.0 - allowed / rho)) * radius / step;
    const auto columns = static_cast<std::int32_t>(std::clamp(std::floor(widest), 1.0, double(cells)));
    // With one column a tile every pixel centre lies on a tile's edge, whose
    // points run straight along t on the curve's own line: no chord is
    // crossed there.
    if (columns == 1)
        return {1, 0.0};
    return {columns, std::min(sagitta(columns), allowed)};
}

}  // namespace korvante
