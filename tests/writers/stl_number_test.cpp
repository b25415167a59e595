#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "writers/stl/stl_number.h"

namespace korvante {
namespace {

std::string format(double v, int decimals)
{
    char text[kStlNumberMaxChars + 8];
    const std::size_t n = formatStlNumber(text, v, decimals);
    EXPECT_LE(n, kStlNumberMaxChars);
    return std::string(text, n);
}

struct NumberCase {
    int decimals;
    double value;
    const char* expected;
};

class StlNumberFormat : public testing::TestWithParam<NumberCase> {};

TEST_P(StlNumberFormat, WritesSignificantDigitsAndAThreeDigitExponent)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(format(c.value, c.decimals), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StlNumberFormat,
    testing::Values(
        // The documented examples at four decimals.
        NumberCase{4, 1.5, "1.500E+000"}, NumberCase{4, -0.0125, "-1.250E-002"},
        NumberCase{4, 250.0, "2.500E+002"}, NumberCase{4, 0.0, "0.000E+000"},
        // Never fewer than two significant digits; nine at the top.
        NumberCase{0, 1.5, "1.5E+000"}, NumberCase{1, 1.5, "1.5E+000"},
        NumberCase{2, 1.5, "1.5E+000"}, NumberCase{9, 1.5, "1.50000000E+000"},
        NumberCase{0, -250.0, "-2.5E+002"},
        // A negative zero is no negative number.
        NumberCase{4, -0.0, "0.000E+000"}, NumberCase{0, -0.0, "0.0E+000"},
        // Rounding that carries into the exponent, and the decimal that is
        // stored a little below its half: 9.9995 is 9.99949999... in binary.
        NumberCase{4, 9.99951, "1.000E+001"}, NumberCase{4, 9.9995, "9.999E+000"},
        NumberCase{1, 0.996, "1.0E+000"}, NumberCase{4, -99999.5, "-1.000E+005"},
        // Exact halves go to the even digit, as printf does.
        NumberCase{2, 0.125, "1.2E-001"}, NumberCase{2, 0.375, "3.8E-001"},
        NumberCase{9, 123456789.5, "1.23456790E+008"},
        // Exponents of every width.
        NumberCase{4, 1e-5, "1.000E-005"}, NumberCase{4, 1e100, "1.000E+100"},
        NumberCase{4, -1e-100, "-1.000E-100"},
        NumberCase{4, std::numeric_limits<double>::max(), "1.798E+308"},
        NumberCase{4, std::numeric_limits<double>::denorm_min(), "4.941E-324"},
        NumberCase{9, -std::numeric_limits<double>::denorm_min(), "-4.94065646E-324"},
        // A coordinate of the column mapping with its 32-bit quotient.
        NumberCase{9, 16.666667163372040, "1.66666672E+001"}));

// printf("%.*E") in the C locale, its exponent widened to three digits: the
// reference for correct rounding.
std::string reference(double v, int decimals)
{
    if (v == 0.0)
        v = 0.0;
    const int fraction = decimals < 2 ? 1 : decimals - 1;
    char text[64];
    std::snprintf(text, sizeof text, "%.*E", fraction, v);
    std::string s(text);
    const std::size_t e = s.find('E');
    const std::string digits = s.substr(e + 2);
    return s.substr(0, e + 2) + std::string(3 - digits.size(), '0') + digits;
}

TEST(StlNumberFormat, AgreesWithCLocalePrintfOnRandomValues)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> model(-10000.0, 10000.0);
    std::uniform_int_distribution<int> eighths(-80000, 80000);
    int mismatches = 0;
    for (int i = 0; i < 300000 && mismatches < 10; ++i) {
        double v = 0.0;
        switch (i % 4) {
        case 0: {  // any finite double, every exponent
            do
                v = std::bit_cast<double>(random());
            while (!std::isfinite(v));
            break;
        }
        case 1:
            v = unit(random);  // normal components
            break;
        case 2:
            v = model(random);  // coordinates
            break;
        default:
            v = eighths(random) / 8.0;  // exact halves at the rounding digit
            break;
        }
        const int decimals = static_cast<int>(random() % 10);
        const std::string got = format(v, decimals);
        const std::string want = reference(v, decimals);
        if (got != want) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << v << " at " << decimals << " decimals: " << got
                          << " instead of " << want;
        }
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// A vertex or a normal in one call: the three numbers as one by one, with
// a blank between them, for every decimals setting and every kind of value.
TEST(StlNumberFormat, ThreeNumbersAreTheSingleOnesWithBlanks)
{
    const double values[][3] = {{1.5, -0.0125, 250.0},
                                {-0.0, 0.0, -1e-100},
                                {9.99951, 0.125, std::numeric_limits<double>::denorm_min()},
                                {std::numeric_limits<double>::max(), -0.375, 1e23},
                                {std::numeric_limits<double>::infinity(), 0.7071067811865476,
                                 -std::numeric_limits<double>::quiet_NaN()}};
    for (const auto& v : values) {
        for (int decimals = 0; decimals <= 9; ++decimals) {
            char text[3 * kStlNumberMaxChars + 2];
            const std::string got(text, formatStlNumbers(text, v[0], v[1], v[2], decimals));
            EXPECT_EQ(got, format(v[0], decimals) + " " + format(v[1], decimals) + " " +
                               format(v[2], decimals));
        }
    }
}

// Where digits are made by integer arithmetic the hard values are those next
// to a decade, exact and near halves at the last digit, and the ends of the
// range it covers; each is taken with its neighbours one unit in the last
// place away, at every decimals setting, both signs.
TEST(StlNumberFormat, AgreesWithCLocalePrintfAtDecadesHalvesAndRangeEnds)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    std::vector<double> values;
    for (int e = -25; e <= 25; ++e) {
        const double decade = std::pow(10.0, e);
        values.push_back(decade);
        for (int fraction = 1; fraction <= 8; ++fraction) {
            // 9.99..95 * 10^e, the carry into the next exponent, and the half
            // below the decade's first rounding step.
            const double step = std::pow(10.0, e - fraction);
            values.push_back(10.0 * decade - step / 2);
            values.push_back(decade + step / 2);
            values.push_back(decade * (1.0 + 2.5 * std::pow(10.0, -fraction)));
        }
    }
    for (int n = 1; n < 4096; n += 7)  // exact binary halves: n / 2^k
        for (int k = 1; k <= 12; ++k)
            values.push_back(std::ldexp(static_cast<double>(n), -k));
    for (std::uint64_t digits = 1; digits < 1000000000u; digits = digits * 3 + 1)
        values.push_back(static_cast<double>(digits) + 0.5);  // exact halves of integers
    values.push_back(std::numeric_limits<double>::min());
    values.push_back(std::numeric_limits<double>::min() * 3);
    values.push_back(std::ldexp(1.0, -74));  // the smallest and largest scale of 128 bits
    values.push_back(std::ldexp(1.0, 52));
    values.push_back(std::ldexp(1.0, 53) - 1);
    values.push_back(std::numeric_limits<double>::epsilon());
    values.push_back(1.0 - std::numeric_limits<double>::epsilon() / 2);

    int mismatches = 0;
    for (double value : values) {
        for (double v : {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)}) {
            for (double sign : {1.0, -1.0}) {
                for (int decimals = 0; decimals <= 9 && mismatches < 10; ++decimals) {
                    const std::string got = format(sign * v, decimals);
                    const std::string want = reference(sign * v, decimals);
                    if (got != want) {
                        ++mismatches;
                        ADD_FAILURE() << std::hexfloat << sign * v << " at " << decimals
                                      << " decimals: " << got << " instead of " << want;
                    }
                }
            }
        }
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
}  // namespace korvante
