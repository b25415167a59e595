// A raster keeps one byte a sample up to 256 levels and two above. Whichever
// it keeps, a sample reads back as it was set: alone, as a row widened to
// Samples, and through the stored type.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "relief/height_raster.h"

using namespace korvante;

namespace {

struct LevelCase {
    std::int32_t levels;
    bool byteSamples;
};

const LevelCase kLevelCases[] = {
    {2, true}, {255, true}, {256, true}, {257, false}, {1024, false}, {65536, false},
};

// Samples spread over all of a raster's levels, the top one included, with
// neighbours that differ in their high byte where there is one.
Sample valueAt(std::int32_t x, std::int32_t y, std::int32_t levels)
{
    if (x == 0 && y == 0)
        return static_cast<Sample>(levels - 1);
    return static_cast<Sample>((x * 40503 + y * 7919 + x * y * 131) % levels);
}

// 37 columns: rows that are no multiple of a vector's width.
constexpr std::int32_t kWidth = 37;
constexpr std::int32_t kHeight = 5;

HeightRaster filled(std::int32_t levels)
{
    HeightRaster r(kWidth, kHeight, 0, levels);
    for (std::int32_t y = 0; y < kHeight; ++y)
        for (std::int32_t x = 0; x < kWidth; ++x)
            r.set(x, y, valueAt(x, y, levels));
    return r;
}

}  // namespace

TEST(HeightRaster, SamplesReadBackAsSetOnBothSidesOf256Levels)
{
    for (const LevelCase c : kLevelCases) {
        SCOPED_TRACE("levels " + std::to_string(c.levels));
        const HeightRaster r = filled(c.levels);
        EXPECT_EQ(r.byteSamples(), c.byteSamples);
        const std::size_t stored = r.visit([](const auto* first) { return sizeof(*first); });
        EXPECT_EQ(stored, c.byteSamples ? 1u : 2u);

        std::vector<Sample> buffer(kWidth, 0xBEEF);
        for (std::int32_t y = 0; y < kHeight; ++y) {
            const Sample* row = r.row(y, buffer.data());
            // Only a raster of bytes needs the caller's buffer.
            EXPECT_EQ(row == buffer.data(), c.byteSamples) << "row " << y;
            for (std::int32_t x = 0; x < kWidth; ++x) {
                const Sample expected = valueAt(x, y, c.levels);
                ASSERT_EQ(r.at(x, y), expected) << x << "," << y;
                ASSERT_EQ(row[x], expected) << x << "," << y;
                const Sample viaVisit = r.visit([&](const auto* first) {
                    return Sample{first[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)]};
                });
                ASSERT_EQ(viaVisit, expected) << x << "," << y;
            }
        }
    }
}

// A raster given its samples whole keeps them in the type its level count
// asks for, whichever type they came in.
TEST(HeightRaster, GivenSamplesAreKeptAsTheLevelCountAsks)
{
    for (const LevelCase c : kLevelCases) {
        SCOPED_TRACE("levels " + std::to_string(c.levels));
        std::vector<Sample> words;
        std::vector<std::uint8_t> bytes;
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x) {
                words.push_back(valueAt(x, y, c.levels));
                bytes.push_back(static_cast<std::uint8_t>(valueAt(x, y, std::min(c.levels, 256))));
            }
        const HeightRaster fromWords(kWidth, kHeight, words, c.levels);
        const HeightRaster fromBytes(kWidth, kHeight, bytes, c.levels);
        EXPECT_EQ(fromWords.byteSamples(), c.byteSamples);
        EXPECT_EQ(fromBytes.byteSamples(), c.byteSamples);
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < kWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x);
                ASSERT_EQ(fromWords.at(x, y), words[i]) << x << "," << y;
                ASSERT_EQ(fromBytes.at(x, y), bytes[i]) << x << "," << y;
            }
    }
}

// The left-out test reads the top level in either type: 255 is white in a
// raster of bytes and an ordinary level in one of 257 levels, whose top 256
// no byte could hold.
TEST(HeightRaster, LeftOutFindsTheTopLevelInEitherType)
{
    struct Case {
        std::int32_t levels;
        Sample corner;
        bool leftOut;
    };
    for (const Case c : {Case{256, 255, true}, Case{256, 254, false}, Case{257, 255, false},
                         Case{257, 256, true}, Case{65536, 65535, true}}) {
        SCOPED_TRACE("levels " + std::to_string(c.levels) + ", corner " + std::to_string(c.corner));
        HeightRaster r(3, 2, 7, c.levels);
        r.set(2, 1, c.corner);
        const LeftOut leftOut(r, true);
        r.visit([&](const auto* first) {
            EXPECT_FALSE(leftOut.cell(first, first + 3, 0));
            EXPECT_EQ(leftOut.cell(first, first + 3, 1), c.leftOut);
        });
    }
}
