#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "relief/simplify/pixel_set.h"

using korvante::simplify::PixelSet;

// Numbers around the 64-pixel words: each pixel's number is its place among
// the pixels kept, in ascending order.
TEST(PixelSet, NumbersThePixelsInOrder)
{
    const std::vector<std::uint32_t> kept = {0, 1, 62, 63, 64, 127, 128, 129, 1000, 4095};
    PixelSet set(4096);
    for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
        set.insert(*it);
        set.insert(*it);  // twice: still one vertex
    }
    EXPECT_EQ(set.number(), kept);
    for (std::uint32_t k = 0; k < kept.size(); ++k)
        EXPECT_EQ(set.rankOf(kept[k]), k) << kept[k];
}
