#include "writers/stl/stl_number.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace korvante {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kPowersOfTen[20] = {1u,
                                            10u,
                                            100u,
                                            1000u,
                                            10000u,
                                            100000u,
                                            1000000u,
                                            10000000u,
                                            100000000u,
                                            1000000000u,
                                            10000000000u,
                                            100000000000u,
                                            1000000000000u,
                                            10000000000000u,
                                            100000000000000u,
                                            1000000000000000u,
                                            10000000000000000u,
                                            100000000000000000u,
                                            1000000000000000000u,
                                            10000000000000000000u};

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the Count lowest decimal digits of value, with leading zeros.
template <int Count>
void putDigits(char* p, std::uint32_t value)
{
    if constexpr (Count % 2 == 1)
        p[Count - 1] = static_cast<char>('0' + value % 10);
    if constexpr (Count % 2 == 1)
        value /= 10;
    for (int i = Count / 2; i > 0; --i) {
        std::memcpy(p + 2 * i - 2, kDigitPairs + 2 * (value % 100), 2);
        value /= 100;
    }
}

// The smallest mantissa m (53 bits, the leading one included) of a double
// m * 2^-shift that is at least 10^(e + 1), e being the decade the double's
// binary exponent alone tells (floor(log10(2^(52 - shift)))); UINT64_MAX
// where that power of ten lies beyond the binade. With it the decade of
// every double of the binade is known exactly, without a trial.
struct DecadeStep {
    int decade;
    std::uint64_t nextDecadeFrom;
};

constexpr int binaryToDecade(int exponent2) { return (exponent2 * 78913) >> 18; }

constexpr std::array<DecadeStep, 128> makeDecadeSteps()
{
    std::array<DecadeStep, 128> steps{};
    for (int shift = 1; shift < 128; ++shift) {
        const int decade = binaryToDecade(52 - shift);
        const int next = decade + 1;
        Wide from = 0;
        if (next >= 0) {
            from = static_cast<Wide>(kPowersOfTen[next]) << shift;
        } else {
            Wide power = 1;
            for (int i = 0; i < -next; ++i)
                power *= 10;
            from = ((static_cast<Wide>(1) << shift) + power - 1) / power;
        }
        steps[static_cast<std::size_t>(shift)] = {
            decade, from >= (static_cast<Wide>(1) << 53) ? ~std::uint64_t{0}
                                                          : static_cast<std::uint64_t>(from)};
    }
    return steps;
}

constexpr std::array<DecadeStep, 128> kDecadeSteps = makeDecadeSteps();

// Every other double: rare in a relief, so kept out of the way of the fast path.
[[gnu::noinline]] std::size_t formatWithToChars(char* out, double v, int fraction)
{
    // to_chars with a precision rounds correctly, like glibc's printf, and
    // gives "d.ddde+XX" (at least two exponent digits); the file wants "E" and
    // always three digits.
    char tmp[40];
    const auto [end, ec] =
        std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::scientific, fraction);
    (void)ec;  // 40 bytes hold every double at these precisions
    const std::size_t len = static_cast<std::size_t>(end - tmp);

    if (!std::isfinite(v)) {  // "inf", "-nan": printf's %E spells them in capitals
        for (std::size_t i = 0; i < len; ++i)
            out[i] = (tmp[i] >= 'a' && tmp[i] <= 'z') ? static_cast<char>(tmp[i] - 'a' + 'A')
                                                      : tmp[i];
        return len;
    }

    // "-d.ddd" then "e": where the exponent starts follows from the digits.
    const std::size_t mantissa = (v < 0.0 ? 3u : 2u) + static_cast<std::size_t>(fraction);
    const char* e = tmp + mantissa;
    const std::size_t expDigits = len - mantissa - 2;  // after "e" and its sign
    std::memcpy(out, tmp, mantissa);
    char* p = out + mantissa;
    *p++ = 'E';
    *p++ = e[1];
    for (std::size_t i = expDigits; i < 3; ++i)
        *p++ = '0';
    std::memcpy(p, e + 2, expDigits);
    return static_cast<std::size_t>(p + expDigits - out);
}

constexpr char kZeros[] = "0.00000000";

// For a double m * 2^-shift with shift <= 64: the two decades its binade
// may fall in (kDecadeSteps) and, for each, 10^k * 2^(64 - shift) with
// k = Fraction - decade, so that the product with m holds the digits in its
// upper 64 bits and the rest, for the rounding, in its lower 64. Zero where
// k lies outside 0..19.
struct Scale {
    std::uint64_t nextDecadeFrom;
    std::uint64_t multiplier[2];
    int decade;
};

template <int Fraction>
constexpr std::array<Scale, 65> makeScales()
{
    std::array<Scale, 65> scales{};
    for (int shift = 1; shift <= 64; ++shift) {
        const DecadeStep& step = kDecadeSteps[static_cast<std::size_t>(shift)];
        Scale& scale = scales[static_cast<std::size_t>(shift)];
        scale.nextDecadeFrom = step.nextDecadeFrom;
        scale.decade = step.decade;
        for (int up = 0; up < 2; ++up) {
            const int k = Fraction - (step.decade + up);
            if (k < 0 || k > 19)
                continue;
            const Wide multiplier = static_cast<Wide>(kPowersOfTen[k]) << (64 - shift);
            // Digits below 10^(Fraction + 1) keep it below 2^64 for every
            // mantissa of the binade; what does not would take the long way.
            if (multiplier >> 64 == 0)
                scale.multiplier[up] = static_cast<std::uint64_t>(multiplier);
        }
    }
    return scales;
}

template <int Fraction>
constexpr std::array<Scale, 65> kScales = makeScales<Fraction>();

// The digits of |v| (m * 2^-shift) rounded to Fraction + 1 significant ones,
// half to even, and the decade of the first: exact integer arithmetic, since
// v * 10^k is m * 10^k / 2^shift and its remainder tells the rounding. False
// for what does not fit into 128 bits.
template <int Fraction>
inline bool roundDigits(std::uint64_t m, int shift, std::uint32_t& digits, int& e)
{
    if (shift <= 64) {  // every value from about 2.4e-4 up: one 64 x 64 bit product
        const Scale& scale = kScales<Fraction>[static_cast<std::size_t>(shift)];
        const int up = m >= scale.nextDecadeFrom ? 1 : 0;
        const std::uint64_t multiplier = scale.multiplier[up];
        if (multiplier == 0)
            return false;
        e = scale.decade + up;
        const Wide product = static_cast<Wide>(m) * multiplier;
        const auto whole = static_cast<std::uint64_t>(product >> 64);
        const auto rest = static_cast<std::uint64_t>(product);
        // Up when rest is beyond a half, or just a half and whole is odd:
        // the carry out of rest + (half - 1) + odd, without a branch, which
        // a remainder as random as this one keeps mispredicting.
        const Wide sum = static_cast<Wide>(rest) + ((std::uint64_t{1} << 63) - 1) + (whole & 1u);
        digits = static_cast<std::uint32_t>(whole + static_cast<std::uint64_t>(sum >> 64));
    } else {
        const DecadeStep& step = kDecadeSteps[static_cast<std::size_t>(shift)];
        e = step.decade + (m >= step.nextDecadeFrom ? 1 : 0);
        const int k = Fraction - e;
        if (k < 0 || k > 19)
            return false;
        const Wide scaled = static_cast<Wide>(m) * kPowersOfTen[k];
        digits = static_cast<std::uint32_t>(scaled >> shift);
        const Wide half = static_cast<Wide>(1) << (shift - 1);
        const Wide rest = scaled & ((half << 1) - 1);
        digits += static_cast<std::uint32_t>((rest + (half - 1) + (digits & 1u)) >> shift);
    }
    if (digits == kPowersOfTen[Fraction + 1]) {  // 9.99..95 and up
        digits = static_cast<std::uint32_t>(kPowersOfTen[Fraction]);
        ++e;
    }
    return true;
}

// Writes v with Fraction + 1 significant digits, rounded half to even, like
// printf("%.*E"), and returns the end of the text. The numbers of a relief
// (coordinates, normal components) take roundDigits; to_chars, which finds
// the same digits, cost several times more. What does not fit into 128 bits
// (very large, very small and subnormal values) takes to_chars.
template <int Fraction>
[[gnu::always_inline]] inline char* putNumber(char* out, double v)
{
    if (v == 0.0) {  // also -0.0: a zero has no sign in the file
        std::memcpy(out, kZeros, Fraction + 2);
        std::memcpy(out + Fraction + 2, "E+000", 5);
        return out + Fraction + 7;
    }
    const auto bits = std::bit_cast<std::uint64_t>(v);
    const int shift = 1075 - static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    std::uint32_t digits = 0;
    int e = 0;
    if (shift < 1 || shift > 127 || !roundDigits<Fraction>(m, shift, digits, e))
        return out + formatWithToChars(out, v, Fraction);

    out[0] = '-';
    char* p = out + (v < 0.0 ? 1 : 0);
    putDigits<Fraction + 1>(p + 1, digits);
    p[0] = p[1];
    p[1] = '.';
    p += Fraction + 2;
    p[0] = 'E';
    p[1] = e < 0 ? '-' : '+';
    p[2] = '0';  // |e| < 100 here
    std::memcpy(p + 3, kDigitPairs + 2 * (e < 0 ? -e : e), 2);
    return p + 5;
}

template <int Fraction>
char* putNumbers(char* out, double x, double y, double z)
{
    out = putNumber<Fraction>(out, x);
    *out++ = ' ';
    out = putNumber<Fraction>(out, y);
    *out++ = ' ';
    return putNumber<Fraction>(out, z);
}

// Calls put<Fraction>() for the fraction digits of decimals: the number of
// digits is fixed in each, so the compiler unrolls them.
template <class Put>
char* withFraction(int decimals, Put put)
{
    switch (stlFractionDigits(decimals)) {
    case 1: return put.template operator()<1>();
    case 2: return put.template operator()<2>();
    case 3: return put.template operator()<3>();
    case 4: return put.template operator()<4>();
    case 5: return put.template operator()<5>();
    case 6: return put.template operator()<6>();
    case 7: return put.template operator()<7>();
    default: return put.template operator()<8>();
    }
}

}  // namespace

std::size_t formatStlNumber(char* out, double v, int decimals)
{
    const char* end = withFraction(decimals, [&]<int F>() { return putNumber<F>(out, v); });
    return static_cast<std::size_t>(end - out);
}

std::size_t formatStlNumbers(char* out, double x, double y, double z, int decimals)
{
    const char* end =
        withFraction(decimals, [&]<int F>() { return putNumbers<F>(out, x, y, z); });
    return static_cast<std::size_t>(end - out);
}

}  // namespace korvante
