#pragma once
// The strip between two chains of vertices, as triangles. Seen from the side
// the strip faces, the upper chain runs above the lower one, both with keys
// increasing to the right; each triangle takes an edge of one chain and a
// vertex of the other, wound counter-clockwise. A triangle with two corners
// at one vertex (where the chains meet) is left out, so a strip may narrow
// to nothing. Chains that share their positions take their index as key.
#include <cstdint>
#include <vector>

namespace korvante {

struct ChainVertex {
    std::uint32_t id = 0;
    double key = 0.0;
};

template <typename Emit>
void zip(const std::vector<ChainVertex>& upper, const std::vector<ChainVertex>& lower, Emit&& emit)
{
    auto triangle = [&emit](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (a != b && b != c && a != c)
            emit(a, b, c);
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i + 1 < upper.size() || j + 1 < lower.size()) {
        const bool advanceLower =
            i + 1 == upper.size() || (j + 1 < lower.size() && lower[j + 1].key <= upper[i + 1].key);
        if (advanceLower) {
            triangle(upper[i].id, lower[j].id, lower[j + 1].id);
            ++j;
        } else {
            triangle(upper[i].id, lower[j].id, upper[i + 1].id);
            ++i;
        }
    }
}

}  // namespace korvante
