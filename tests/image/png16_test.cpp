// A PNG of 16 bits a channel keeps its 65,536 levels: gray as it is, colour
// reduced to (R + G + B) div 3 at 16 bits, alpha playing no part.
#include <gtest/gtest.h>

#include <set>

#include "image/load_picture.h"
#include "support/height_files.h"

namespace korvante::test {
namespace {

struct Png16Case {
    const char* name;
    int channels;
    bool interlaced;
};

class Png16Kinds : public ::testing::TestWithParam<Png16Case> {};

// Samples that use the low byte as much as the high one, so a reader that
// kept 8 bits would lose them; a few pixels of equal channels.
std::vector<std::uint16_t> wideSamples(int count, int channels)
{
    std::vector<std::uint16_t> samples;
    std::uint32_t state = 99;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const auto v = static_cast<std::uint16_t>(state >> 13);
        for (int c = 0; c < channels; ++c)
            samples.push_back(i % 4 == 0 ? v : static_cast<std::uint16_t>(v + 977 * c * (i % 3)));
    }
    return samples;
}

TEST_P(Png16Kinds, KeepSixteenBitsOfGray)
{
    const Png16Case& c = GetParam();
    const int width = 9;
    const int height = 7;
    const std::vector<std::uint16_t> samples = wideSamples(width * height, c.channels);

    const Picture picture =
        decodePicture(encodePng16(width, height, c.channels, samples, c.interlaced), "wide.png");

    ASSERT_EQ(picture.raster.width(), width);
    ASSERT_EQ(picture.raster.height(), height);
    EXPECT_EQ(picture.levelCount(), 65536);
    std::set<int> grays;
    bool coloured = false;
    for (int i = 0; i < width * height; ++i) {
        const std::uint16_t* p = samples.data() + i * c.channels;
        int expected = p[0];
        if (c.channels >= 3) {
            expected = (p[0] + p[1] + p[2]) / 3;
            coloured = coloured || p[0] != p[1] || p[0] != p[2];
        }
        grays.insert(expected);
        ASSERT_EQ(picture.raster.at(i % width, i / width), expected) << "pixel " << i;
    }
    EXPECT_EQ(picture.minGray, *grays.begin());
    EXPECT_EQ(picture.maxGray, *grays.rbegin());
    EXPECT_EQ(picture.grayLevelCount, static_cast<int>(grays.size()));
    EXPECT_EQ(picture.type, coloured ? PictureType::Color : PictureType::Grayscale);
    EXPECT_FALSE(picture.grid);
}

INSTANTIATE_TEST_SUITE_P(Pngs, Png16Kinds,
                         ::testing::Values(Png16Case{"gray", 1, false}, Png16Case{"gray_alpha", 2, false},
                                           Png16Case{"rgb", 3, false}, Png16Case{"rgba", 4, false},
                                           Png16Case{"interlaced_gray", 1, true},
                                           Png16Case{"interlaced_rgba", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Png16Ramp, EveryLevelStaysApart)
{
    std::vector<std::uint16_t> ramp(65536);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::uint16_t>(i);
    const Picture picture = decodePicture(encodePng16(256, 256, 1, ramp), "ramp.png");
    EXPECT_EQ(picture.grayLevelCount, 65536);
    EXPECT_EQ(picture.minGray, 0);
    EXPECT_EQ(picture.maxGray, 65535);
}

// Black and white are the ends of the 16-bit scale, not of the 8-bit one.
TEST(Png16Types, BlackAndWhiteAreTheEndsOfTheScale)
{
    struct Case {
        std::vector<std::uint16_t> samples;
        PictureType type;
    };
    const Case cases[] = {{{0, 65535, 65535, 0}, PictureType::BlackWhite},
                          {{0, 255, 255, 0}, PictureType::Grayscale},
                          {{0, 65534, 65534, 0}, PictureType::Grayscale}};
    for (const Case& c : cases) {
        const Picture picture = decodePicture(encodePng16(2, 2, 1, c.samples), "bw.png");
        EXPECT_EQ(picture.type, c.type) << c.samples[1];
    }
}

}  // namespace
}  // namespace korvante::test
