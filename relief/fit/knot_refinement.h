#pragma once
// Where the fit adds knots: the midpoint of each span whose pixel centres
// miss the tolerance, and, once no span can be halved any more, the knots of
// exact interpolation.
#include <cstdint>
#include <optional>
#include <vector>

namespace korvante::fit {

// The knot vector with every span k marked in split halved at a whole pixel
// (spans of one pixel stay). None when no marked span can be halved or the
// poles would outnumber the sites (the pixels along that direction), which
// the least-squares fit cannot carry.
std::optional<std::vector<double>> halvedSpans(const std::vector<double>& knots, int degree,
                                               const std::vector<std::uint8_t>& split,
                                               std::int32_t sites);

// The clamped knots of interpolation at sites 0 .. sites - 1 (as many poles as
// sites, each interior knot the average of degree neighbouring sites): the
// square system always has a solution through every pixel centre, so the fit
// falls back to it when halving spans no longer reaches the tolerance.
std::vector<double> interpolationKnots(int degree, std::int32_t sites);

}  // namespace korvante::fit
