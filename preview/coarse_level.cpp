#include "preview/coarse_level.h"

#include <algorithm>

namespace korvante {

namespace {

std::size_t coarseCells(std::int32_t cellsX, std::int32_t cellsY, std::int32_t k)
{
    return static_cast<std::size_t>((cellsX + k - 1) / k) *
           static_cast<std::size_t>((cellsY + k - 1) / k);
}

}  // namespace

std::int32_t coarseStep(std::int32_t cellsX, std::int32_t cellsY, std::size_t limit)
{
    const std::int32_t widest = std::max({cellsX, cellsY, std::int32_t{2}});
    // The smallest k that fits, by bisection: the count falls as k grows.
    std::int32_t low = 2, high = widest;
    while (low < high) {
        const std::int32_t mid = low + (high - low) / 2;
        if (coarseCells(cellsX, cellsY, mid) <= limit)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

}  // namespace korvante
