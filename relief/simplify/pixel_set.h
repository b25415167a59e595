#pragma once
// The pixels used as vertices, one bit each, with the count of those before
// every word: numbering the vertices in pixel order is then one pass over the
// bits, and a pixel's number a table look-up and a bit count, where a sorted
// list would need a sort and a binary search per triangle corner.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvante::simplify {

class PixelSet {
public:
    explicit PixelSet(std::size_t pixelCount) : bits_((pixelCount + 63) / 64, 0) {}

    void insert(std::uint32_t pixel) { bits_[pixel >> 6] |= std::uint64_t{1} << (pixel & 63); }

    // The pixels in ascending order; afterwards rankOf numbers them.
    std::vector<std::uint32_t> number()
    {
        ranks_.resize(bits_.size());
        std::uint32_t count = 0;
        for (std::size_t w = 0; w < bits_.size(); ++w) {
            ranks_[w] = count;
            count += static_cast<std::uint32_t>(std::popcount(bits_[w]));
        }
        std::vector<std::uint32_t> pixels;
        pixels.reserve(count);
        for (std::size_t w = 0; w < bits_.size(); ++w)
            for (std::uint64_t word = bits_[w]; word != 0; word &= word - 1)
                pixels.push_back(static_cast<std::uint32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(word))));
        return pixels;
    }

    // The position of an inserted pixel among all of them.
    std::uint32_t rankOf(std::uint32_t pixel) const
    {
        const std::uint64_t below = bits_[pixel >> 6] & ((std::uint64_t{1} << (pixel & 63)) - 1);
        return ranks_[pixel >> 6] + static_cast<std::uint32_t>(std::popcount(below));
    }

private:
    std::vector<std::uint64_t> bits_;
    std::vector<std::uint32_t> ranks_;
};

}  // namespace korvante::simplify
