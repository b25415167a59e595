// Decoding bytes handed over gives what decoding a view of them gives: the
// reader that frees them early frees them only once it no longer reads them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <png.h>

#include "image/load_picture.h"
#include "relief/errors.h"
#include "picture_fixtures.h"

namespace korvante::test {
namespace {

// Pictures of 400 x 400 pixels: an uncompressed bitmap's bytes are above the
// size from which the allocator maps memory of its own and gives it back when
// freed, so a read after the free fails loudly.
constexpr int kSide = 400;

IndexRows ramps()
{
    IndexRows rows(kSide, std::vector<std::uint8_t>(kSide));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            rows[y][x] = static_cast<std::uint8_t>((x * 3 + y * 5) % 256);
    return rows;
}

std::vector<Rgb> grayPalette()
{
    std::vector<Rgb> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                           static_cast<std::uint8_t>(i)});
    return palette;
}

RgbRows colours()
{
    RgbRows rows(kSide, std::vector<Rgb>(kSide));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            rows[y][x] = {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(y % 256),
                          static_cast<std::uint8_t>((x + y) % 256)};
    return rows;
}

Bytes graySamples()
{
    Bytes samples;
    for (const auto& row : ramps())
        samples.insert(samples.end(), row.begin(), row.end());
    return samples;
}

struct KindCase {
    const char* name;
    std::function<Bytes()> make;
};

class TakenBytes : public ::testing::TestWithParam<KindCase> {};

TEST_P(TakenBytes, DecodeAsAViewOfThem)
{
    const Bytes bytes = GetParam().make();
    const Picture viewed = decodePicture(std::span<const std::uint8_t>(bytes), "p");
    const Picture taken = decodePicture(Bytes(bytes), "p");
    ASSERT_EQ(taken.raster.width(), kSide);
    ASSERT_EQ(taken.raster.height(), kSide);
    EXPECT_EQ(taken.type, viewed.type);
    EXPECT_EQ(taken.minGray, viewed.minGray);
    EXPECT_EQ(taken.maxGray, viewed.maxGray);
    EXPECT_EQ(taken.fileName, "p");
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            ASSERT_EQ(taken.raster.at(x, y), viewed.raster.at(x, y)) << x << "," << y;
    EXPECT_LT(viewed.minGray, viewed.maxGray);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TakenBytes,
    ::testing::Values(
        KindCase{"bmp_8_bit", [] { return indexedBmp(8, grayPalette(), ramps()); }},
        KindCase{"bmp_24_bit", [] { return trueColourBmp(24, colours()); }},
        KindCase{"bmp_run_length",
                 [] { return rleBmp(8, grayPalette(), ramps()); }},
        KindCase{"png", [] { return encodePng(kSide, kSide, {PNG_COLOR_TYPE_RGB, 16}); }},
        KindCase{"jpeg", [] { return encodeJpeg(kSide, kSide, 1, graySamples()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TakenBytes, ADamagedPictureIsRefusedAsFromAView)
{
    Bytes cut = indexedBmp(8, grayPalette(), ramps());
    cut.resize(cut.size() / 2);
    std::optional<ProblemId> viewed, taken;
    try {
        decodePicture(std::span<const std::uint8_t>(cut), "cut.bmp");
    } catch (const ImageError& e) {
        viewed = e.problemId();
    }
    try {
        decodePicture(Bytes(cut), "cut.bmp");
    } catch (const ImageError& e) {
        taken = e.problemId();
        EXPECT_EQ(e.path(), "cut.bmp");
    }
    ASSERT_TRUE(viewed.has_value());
    EXPECT_EQ(taken, viewed);
}

}  // namespace
}  // namespace korvante::test
