/*
 * Appends a border's points and triangles to a PlateBorder, numbering the points consecutively
 * from firstId in the order they are added.
 */
#include "relief/lithophane/border_sink.h"

#include <algorithm>

#include "relief/lithophane/plate_border.h"

namespace korvante {

BorderSink::BorderSink(const Plate& plate, PlateBorder& out, std::uint32_t firstId)
    : plate_(plate), out_(out), next_(firstId), up_(plate.shape.up())
{
}

std::uint32_t BorderSink::add(const PlateShape::Station& station, double t, double w)
{
    // The point is placed from the station along the shape's up direction, taken once in the
    // constructor.
    out_.points.push_back(PlateShape::at(station, up_, t, w));
    // Each id is one more than the last, matching the order of push_back.
    return next_++;
}

void BorderSink::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    out_.triangles.push_back({a, b, c});
}

void BorderSink::strip(const Chain& upper, const Chain& lower)
{
    // zip pairs the two chains into triangles, each passed on to triangle.
    zip(upper, lower, [this](std::uint32_t a, std::uint32_t b, std::uint32_t c) { triangle(a, b, c); });
}

Chain byIndex(Ids ids, bool reversed, bool wrap)
{
    // Reversal comes before wrapping, so the closing repeat is the first id after reversal: {1, 2,
    // 3} reversed and wrapped gives 3, 2, 1, 3 with keys 0 .. 3. Wrapping needs a nonempty ids.
    if (reversed)
        std::reverse(ids.begin(), ids.end());
    if (wrap)
        ids.push_back(ids.front());
    Chain chain;
    for (std::size_t i = 0; i < ids.size(); ++i)
        chain.push_back({ids[i], static_cast<double>(i)});
    return chain;
}

Chain keyed(const Ids& ids, const std::vector<double>& keys)
{
    // keys must hold at least ids.size() values.
    Chain chain;
    for (std::size_t i = 0; i < ids.size(); ++i)
        chain.push_back({ids[i], keys[i]});
    return chain;
}

}  // namespace korvante
