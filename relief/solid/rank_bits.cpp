/*
 * Stores the bits in 64-bit words and, once finish has run, the count of set bits before each
 * word. Rank is then one table read plus a popcount, and select is a binary search over those
 * counts followed by clearing low bits within a single word.
 */
#include "relief/solid/rank_bits.h"

#include <algorithm>
#include <bit>

namespace korvante {

// Rounded up to whole words: a size of 65 takes two.
RankBits::RankBits(std::uint64_t size) : size_(size), words_((size + 63) / 64, 0) {}

void RankBits::finish()
{
    before_.resize(words_.size());
    std::uint64_t sum = 0;
    for (std::size_t w = 0; w < words_.size(); ++w) {
        // Counts are exclusive: words holding 3 and 5 bits give {0, 3} and a total of 8.
        before_[w] = sum;
        sum += static_cast<std::uint64_t>(std::popcount(words_[w]));
    }
    total_ = sum;
}

std::uint64_t RankBits::rank(std::uint64_t i) const
{
    const std::uint64_t w = i >> 6;
    if (w >= words_.size())
        return total_;
    // Keeps the bits below i in its word: i = 70 gives word 1 and its low 6 bits.
    const std::uint64_t mask = (std::uint64_t{1} << (i & 63)) - 1;
    return before_[w] + static_cast<std::uint64_t>(std::popcount(words_[w] & mask));
}

std::uint64_t RankBits::select(std::uint64_t k) const
{
    // The last word whose preceding count is at most k holds the bit: an
    // empty word shares its count with the word after it.
    const auto it = std::upper_bound(before_.begin(), before_.end(), k);
    const std::size_t w = static_cast<std::size_t>(it - before_.begin()) - 1;
    std::uint64_t word = words_[w];
    for (std::uint64_t skip = k - before_[w]; skip > 0; --skip)
        word &= word - 1;
    return (static_cast<std::uint64_t>(w) << 6) + static_cast<std::uint64_t>(std::countr_zero(word));
}

std::uint64_t RankBits::next(std::uint64_t i) const
{
    if (i >= size_)
        return size_;
    std::size_t w = static_cast<std::size_t>(i >> 6);
    std::uint64_t word = words_[w] & (~std::uint64_t{0} << (i & 63));
    while (word == 0) {
        if (++w == words_.size())
            return size_;
        word = words_[w];
    }
    return std::min(size_, (static_cast<std::uint64_t>(w) << 6) +
                               static_cast<std::uint64_t>(std::countr_zero(word)));
}

}  // namespace korvante
