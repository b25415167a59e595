/*
 * Maps the plate's s to a base point and unit normal in space. A flat plate lays s along x from
 * low. An arc or cylinder bends s round a circle whose arc length matches the span. The
 * constructor fixes the radius and the direction of t, which station then uses on each call.
 */
#include "relief/lithophane/plate_shape.h"

#include <numbers>

namespace korvante {

PlateShape::PlateShape(PlateForm form, bool inside, double span, double low, double middle,
                       double angleDegrees)
    : form_(form), inside_(inside), low_(low), middle_(middle)
{
    if (form_ == PlateForm::Flat) {
        up_ = {0.0, 1.0, 0.0};
        return;
    }
    const double angle =
        form_ == PlateForm::Cylinder ? 2.0 * std::numbers::pi : angleDegrees * std::numbers::pi / 180.0;
    // Arc length is radius times angle, so a cylinder with a span of 100 gets a radius of 100 / 2π
    // ≈ 15.9.
    radius_ = span / angle;
    up_ = {0.0, 0.0, 1.0};
}

PlateShape::Station PlateShape::station(double s) const
{
    if (form_ == PlateForm::Flat)
        return {{s - low_, 0.0, 0.0}, {0.0, 0.0, 1.0}};
    // Seen from outside, counter-clockwise is to the viewer's right; seen
    // from the axis it is to the left.
    const double turn = (s - middle_) / radius_;
    // At s = middle, theta is -π/2, so the base lies at (0, -radius, 0).
    const double theta = -std::numbers::pi / 2.0 + (inside_ ? -turn : turn);
    const double c = std::cos(theta);
    const double n = std::sin(theta);
    const double outward = inside_ ? -1.0 : 1.0;
    return {{radius_ * c, radius_ * n, 0.0}, {outward * c, outward * n, 0.0}};
}

}  // namespace korvante
