#pragma once
// Where the pieces of a plate's border (plate_border.h) put their vertices
// and triangles: vertices are given in plate coordinates and numbered on
// from the first the border owns.
#include <cstdint>
#include <vector>

#include "relief/lithophane/plate.h"
#include "relief/lithophane/zipper.h"

namespace korvante {

struct PlateBorder;

using Ids = std::vector<std::uint32_t>;
using Chain = std::vector<ChainVertex>;

class BorderSink {
public:
    BorderSink(const Plate& plate, PlateBorder& out, std::uint32_t firstId);

    std::uint32_t add(const PlateShape::Station& station, double t, double w);
    std::uint32_t add(double s, double t, double w) { return add(plate_.shape.station(s), t, w); }
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void strip(const Chain& upper, const Chain& lower);

private:
    const Plate& plate_;
    PlateBorder& out_;
    std::uint32_t next_;
    Point3D up_;
};

// Chains that lie side by side position for position take their index as
// key; wrapping repeats the first vertex at the end, closing a cylinder.
Chain byIndex(Ids ids, bool reversed, bool wrap);
// A chain of the given ids and keys, side by side.
Chain keyed(const Ids& ids, const std::vector<double>& keys);

}  // namespace korvante
