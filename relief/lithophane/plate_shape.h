#pragma once
// Where a point of the plate lies in space. The plate is described in its own
// coordinates: s across the picture (left to right seen from the front), t up
// the picture and w the thickness, from the back (w = 0) towards the viewer.
// (s, t, w) is right-handed and every shape maps it onto space keeping that
// hand, so triangles wound counter-clockwise seen from outside in plate
// coordinates stay so in space.
//
// The front is the side with the picture's relief; the light comes from
// behind the flat back. Flat: the back on z = 0, seen from above. Arc and
// cylinder: the axis along z, the back on a circle of the radius that gives
// the plate its width along it, the thickness along the radius. With the
// picture outside the viewer stands outside and s runs counter-clockwise
// seen from above; with it inside the viewer stands on the axis, and s runs
// clockwise so the picture still reads left to right.
#include <cmath>

#include "relief/quad.h"
#include "relief/relief_settings.h"

namespace korvante {

class PlateShape {
public:
    // span: the length in s the arc or cylinder goes around (the frame's
    // included); low: the s at the left end of that span; middle: the s
    // the arc is centred on, facing -y.
    PlateShape(PlateForm form, bool inside, double span, double low, double middle,
               double angleDegrees);

    // The base point of s on the back at t = 0 and the unit normal there.
    struct Station {
        Point3D base;
        Point3D normal;
    };
    Station station(double s) const;

    // The point w along the normal above the back at (s, t).
    static Point3D at(const Station& station, const Point3D& up, double t, double w)
    {
        return {station.base.x + t * up.x + w * station.normal.x,
                station.base.y + t * up.y + w * station.normal.y,
                station.base.z + t * up.z + w * station.normal.z};
    }
    // The direction of t in space.
    Point3D up() const { return up_; }
    // The back's radius; 0 for a flat plate.
    double radius() const { return radius_; }

private:
    PlateForm form_;
    bool inside_;
    double radius_ = 0.0;
    double low_;
    double middle_;
    Point3D up_;
};

}  // namespace korvante
