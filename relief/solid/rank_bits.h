#pragma once
// A fixed-size set of bits that also answers "how many set before i" and
// "where is the k-th set bit" quickly: the solid keeps its cell and vertex
// sets this way, one bit per grid position plus one count per 64 bits, and
// turns positions into vertex numbers and back without holding the mesh.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvante {

class RankBits {
public:
    RankBits() = default;
    explicit RankBits(std::uint64_t size);

    std::uint64_t size() const { return size_; }
    void set(std::uint64_t i) { words_[i >> 6] |= std::uint64_t{1} << (i & 63); }
    void reset(std::uint64_t i) { words_[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
    bool test(std::uint64_t i) const { return (words_[i >> 6] >> (i & 63)) & 1u; }

    // Counts the bits; call after the last set or reset and before rank/select.
    void finish();

    std::uint64_t count() const { return total_; }
    // Set bits before position i (i may equal size()).
    std::uint64_t rank(std::uint64_t i) const;
    // Position of the set bit with rank k (k < count()).
    std::uint64_t select(std::uint64_t k) const;
    // The 64 bits from position i on (bit k is position i + k); positions
    // past the end read as clear.
    std::uint64_t bitsFrom(std::uint64_t i) const
    {
        const std::uint64_t w = i >> 6;
        const unsigned shift = static_cast<unsigned>(i & 63);
        const std::uint64_t low = w < words_.size() ? words_[w] >> shift : 0;
        const std::uint64_t high =
            shift == 0 || w + 1 >= words_.size() ? 0 : words_[w + 1] << (64 - shift);
        return low | high;
    }
    // The first set position at or after i, or size() when there is none.
    std::uint64_t next(std::uint64_t i) const;

private:
    std::uint64_t size_ = 0;
    std::uint64_t total_ = 0;
    std::vector<std::uint64_t> words_;
    std::vector<std::uint64_t> before_;  // set bits in the words before each word
};

}  // namespace korvante
