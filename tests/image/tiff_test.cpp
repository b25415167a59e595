// TIFF through libtiff: every layout of the samples gives the same levels,
// pictures of 8 and 16 bits keep theirs, wider integers and floats spread
// their range over 65,536 levels, and a GeoTIFF tells its grid.
#include <gtest/gtest.h>

#include <tiff.h>

#include <cmath>
#include <limits>

#include "image/load_picture.h"
#include "support/height_files.h"

namespace korvante::test {
namespace {

// NaN samples are cells without a height in float grids; the float32_nan case expects them at the
// top level 65535.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One layout case: values are the samples in row order with a pixel's channels together, and
// levels the expected level of each of the six pixels. noData says whether the raster reports
// cells without height, and grid whether an elevation grid is expected.
struct LayoutCase {
    const char* name;
    TiffFixture file;  // 3 x 2 pixels
    std::vector<double> values;
    std::vector<Sample> levels;
    std::int32_t levelCount;
    bool noData;
    bool grid;
};

// A 3 x 2 picture of the given sample width, kind, samples a pixel and photometric interpretation;
// every other field keeps the TiffFixture default.
TiffFixture fixture(int bits, TiffSamples samples, int samplesPerPixel = 1, int photometric = PHOTOMETRIC_MINISBLACK)
{
    TiffFixture s;
    s.width = 3;
    s.height = 2;
    s.bits = bits;
    s.samples = samples;
    s.samplesPerPixel = samplesPerPixel;
    s.photometric = photometric;
    return s;
}

// Takes the fixture by value and returns the altered copy, so a table entry can change one fixture
// inline without touching the one it started from.
template <typename Change>
TiffFixture with(TiffFixture s, Change change)
{
    change(s);
    return s;
}

// Plain 8 and 16 bit grays keep their values as levels, so the expected levels equal the samples
// written.
const std::vector<double> kGray8 = {0, 10, 200, 255, 37, 128};
const std::vector<Sample> kGray8Levels = {0, 10, 200, 255, 37, 128};
const std::vector<double> kGray16 = {0, 1000, 65535, 300, 40000, 7};
const std::vector<Sample> kGray16Levels = {0, 1000, 65535, 300, 40000, 7};
// R, G, B: the grays (R + G + B) div 3 are 0, 90, 255, 33, 7, 100.
const std::vector<double> kRgb8 = {0, 0, 0, 90, 60, 120, 255, 255, 255, 100, 0, 0, 1, 10, 10, 100, 100, 100};
const std::vector<Sample> kRgb8Levels = {0, 90, 255, 33, 7, 100};
// Colours of 16 bits: (R + G + B) div 3 are 1, 21845, 65535, 2, 43690, 333.
const std::vector<double> kRgb16 = {1, 1, 1, 65535, 0, 0, 65535, 65535, 65535,
                                    2, 3, 1, 65535, 65535, 0, 1000, 0, 0};
const std::vector<Sample> kRgb16Levels = {1, 21845, 65535, 2, 43690, 333};
// Heights -5 .. 15 in steps of a quarter of the range (and two between):
// levels 0, 16384, 32768, 65535, 8192, 49151.
const std::vector<Sample> kHeightLevels = {0, 16384, 32768, 65535, 8192, 49151};

// The rows of rgb with an alpha of 77 after each pixel.
std::vector<double> withAlpha(const std::vector<double>& rgb, int channels)
{
    std::vector<double> out;
    // Steps one pixel of the given number of channels at a time; for example, the 18 RGB values of
    // kRgb8 become 24. The cases using it expect the same levels as without alpha, so the alpha
    // sample must not count in the gray.
    for (std::size_t i = 0; i < rgb.size(); i += static_cast<std::size_t>(channels)) {
        out.insert(out.end(), rgb.begin() + static_cast<std::ptrdiff_t>(i),
                   rgb.begin() + static_cast<std::ptrdiff_t>(i) + channels);
        out.push_back(77);
    }
    return out;
}

// Built once on the first call and kept for the life of the test program.
const std::vector<LayoutCase>& layoutCases()
{
    using enum TiffSamples;
    // Wider integers and floats map min..max linearly onto 0..65535, rounded to nearest. For
    // int16, -3 gives 2/20 of 65535 = 6553.5, which rounds to 6554. For uint32, 165 gives 65/80 of
    // 65535 = 53247.2, which becomes 53247. With no-data the span is 0..65534, so in float32_nan
    // the value 5 of the range 0..10 gives 32767. min_is_white8 reads 255 minus the sample, so 37
    // gives 218.
    static const std::vector<LayoutCase> cases = {
        {"gray8", fixture(8, Unsigned), kGray8, kGray8Levels, 256, false, false},
        {"gray8_big_endian_one_strip", with(fixture(8, Unsigned), [](auto& s) { s.bigEndian = true; s.rowsPerStrip = 2; }),
         kGray8, kGray8Levels, 256, false, false},
        {"gray16_big_endian_tiled", with(fixture(16, Unsigned), [](auto& s) { s.bigEndian = true; s.tileSide = 16; }),
         kGray16, kGray16Levels, 65536, false, false},
        {"gray16_deflate", with(fixture(16, Unsigned), [](auto& s) { s.compression = COMPRESSION_ADOBE_DEFLATE; }),
         kGray16, kGray16Levels, 65536, false, false},
        {"gray16_lzw_one_strip",
         with(fixture(16, Unsigned), [](auto& s) { s.compression = COMPRESSION_LZW; s.rowsPerStrip = 2; }), kGray16,
         kGray16Levels, 65536, false, false},
        {"gray16_packbits_big_endian",
         with(fixture(16, Unsigned), [](auto& s) { s.compression = COMPRESSION_PACKBITS; s.bigEndian = true; }),
         kGray16, kGray16Levels, 65536, false, false},
        {"gray_alpha16_tiled", with(fixture(16, Unsigned, 2), [](auto& s) { s.tileSide = 16; }),
         withAlpha(kGray16, 1), kGray16Levels, 65536, false, false},
        {"rgb8", fixture(8, Unsigned, 3, PHOTOMETRIC_RGB), kRgb8, kRgb8Levels, 256, false, false},
        {"rgba8", fixture(8, Unsigned, 4, PHOTOMETRIC_RGB), withAlpha(kRgb8, 3), kRgb8Levels, 256, false, false},
        {"rgb16_planes", with(fixture(16, Unsigned, 3, PHOTOMETRIC_RGB), [](auto& s) { s.separatePlanes = true; }),
         kRgb16, kRgb16Levels, 65536, false, false},
        {"rgb16_planes_in_one_strip",
         with(fixture(16, Unsigned, 3, PHOTOMETRIC_RGB), [](auto& s) { s.separatePlanes = true; s.rowsPerStrip = 2; }),
         kRgb16, kRgb16Levels, 65536, false, false},
        {"rgba16_planes_tiled_big_endian",
         with(fixture(16, Unsigned, 4, PHOTOMETRIC_RGB),
              [](auto& s) { s.separatePlanes = true; s.tileSide = 16; s.bigEndian = true; }),
         withAlpha(kRgb16, 3), kRgb16Levels, 65536, false, false},
        {"min_is_white8", fixture(8, Unsigned, 1, PHOTOMETRIC_MINISWHITE), kGray8, {255, 245, 55, 0, 218, 127}, 256,
         false, false},
        {"int16", fixture(16, Signed), {-5, 0, 5, 15, -3, 10}, {0, 16384, 32768, 65535, 6554, 49151}, 65536,
         false, false},
        {"uint32", fixture(32, Unsigned), {100, 120, 140, 180, 110, 165}, {0, 16384, 32768, 65535, 8192, 53247}, 65536,
         false, false},
        // Large values a float would blur: the steps are 1 apart.
        {"int32", fixture(32, Signed), {2000000000, 2000000001, 2000000002, 2000000004, 2000000003, 2000000000},
         {0, 16384, 32768, 65535, 49151, 0}, 65536, false, false},
        {"float32", fixture(32, Float), {-5, 0, 5, 15, -2.5, 10}, kHeightLevels, 65536, false, true},
        {"float32_big_endian_tiled", with(fixture(32, Float), [](auto& s) { s.bigEndian = true; s.tileSide = 16; }),
         {-5, 0, 5, 15, -2.5, 10}, kHeightLevels, 65536, false, true},
        {"float64", fixture(64, Float), {-5, 0, 5, 15, -2.5, 10}, kHeightLevels, 65536, false, true},
        // With no-data cells the data end at 65534, the top marks the holes.
        {"float32_nan", fixture(32, Float), {0, kNaN, 10, 5, 2.5, kNaN}, {0, 65535, 65534, 32767, 16384, 65535}, 65536,
         true, true},
        {"int16_no_data_tag", with(fixture(16, Signed), [](auto& s) { s.noData = "-32768"; }),
         {-32768, 100, 300, 200, -32768, 150}, {65535, 0, 65534, 32767, 65535, 16384}, 65536, true, true},
        {"uint8_no_data_tag", with(fixture(8, Unsigned), [](auto& s) { s.noData = " 255 "; }),
         {255, 0, 100, 200, 50, 255}, {65535, 0, 32767, 65534, 16384, 65535}, 65536, true, true},
        {"float32_no_data_tag", with(fixture(32, Float), [](auto& s) { s.noData = "-3.4028234663852886e+38"; }),
         {-3.4028234663852886e+38, 1, 2, 3, 5, 4}, {65535, 0, 16384, 32767, 65534, 49151}, 65536, true, true},
    };
    return cases;
}

class TiffLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TiffLayouts, GiveTheLevelsOfTheirSamples)
{
    const LayoutCase& c = GetParam();
    // Decodes from memory; the name is only what errors would report.
    const Picture picture = decodePicture(encodeTiff(c.file, c.values), "layout.tif");

    ASSERT_EQ(picture.raster.width(), 3);
    ASSERT_EQ(picture.raster.height(), 2);
    // Cases with no-data expect 65536 levels even for 8-bit samples, because their data are spread
    // over 0..65534.
    EXPECT_EQ(picture.levelCount(), c.levelCount);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(picture.raster.at(i % 3, i / 3), c.levels[static_cast<std::size_t>(i)]) << "pixel " << i;
    EXPECT_EQ(picture.raster.hasNoData(), c.noData);
    EXPECT_EQ(picture.grid.has_value(), c.grid);
    // The statistics are the data's: the no-data level is none of them.
    Sample lowest = 65535;
    Sample highest = 0;
    for (int i = 0; i < 6; ++i) {
        const Sample s = c.levels[static_cast<std::size_t>(i)];
        if (c.noData && s == 65535)
            continue;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    // minGray and maxGray must hold the span of the real data, not the level that marks holes.
    EXPECT_EQ(picture.minGray, lowest);
    EXPECT_EQ(picture.maxGray, highest);
}

INSTANTIATE_TEST_SUITE_P(Tiffs, TiffLayouts, ::testing::ValuesIn(layoutCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TiffPalette, GraysAreThoseOfTheColourMap)
{
    TiffFixture s = fixture(8, TiffSamples::Unsigned, 1, PHOTOMETRIC_PALETTE);
    // Three tables of 256 entries one after another: red, then green, then blue.
    s.colourMap.assign(3 * 256, 0);
    // Index i: red i, green 2i, blue 3i (of 255), in the map's 16 bits.
    for (int i = 0; i < 256; ++i) {
        // Multiplying by 257 spreads 0..255 over the 16-bit range: 255 * 257 = 65535.
        s.colourMap[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(i * 257);
        s.colourMap[static_cast<std::size_t>(256 + i)] = static_cast<std::uint16_t>((2 * i % 256) * 257);
        s.colourMap[static_cast<std::size_t>(512 + i)] = static_cast<std::uint16_t>((3 * i % 256) * 257);
    }
    const Picture picture = decodePicture(encodeTiff(s, {0, 1, 10, 20, 100, 200}), "palette.tif");
    // Index 100 has red 100, green 200 and blue 300 mod 256 = 44, giving 114. Index 200 has 200,
    // 400 mod 256 = 144 and 600 mod 256 = 88, giving 144.
    const Sample expected[] = {0, 2, 20, 40, (100 + 200 + 44) / 3, (200 + 144 + 88) / 3};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(picture.raster.at(i % 3, i / 3), expected[i]) << i;
    // A palette picture is typed as colour and keeps 256 levels, even though only six indices are
    // used.
    EXPECT_EQ(picture.type, PictureType::Color);
    EXPECT_EQ(picture.levelCount(), 256);
}

// JPEG inside a TIFF stores YCbCr; libjpeg gives RGB back, within its
// rounding of a flat colour (whole tiles: padding would bleed into the
// colour at the edge).
TEST(TiffJpeg, StoredYCbCrReadsAsItsRgb)
{
    // A tile side of 0 writes strips of 16 rows, and 16 writes 16 x 16 tiles. The 48 x 32 picture
    // is a whole number of either, so no padding reaches the checked pixels.
    for (const int tileSide : {0, 16}) {
        SCOPED_TRACE(tileSide ? "tiles" : "strips");
        TiffFixture s = fixture(8, TiffSamples::Unsigned, 3, PHOTOMETRIC_YCBCR);
        s.width = 48;
        s.height = 32;
        s.compression = COMPRESSION_JPEG;
        s.rowsPerStrip = 16;
        s.tileSide = tileSide;
        std::vector<double> values;
        // Every pixel has the same colour, so each gray must lie within 2 of (200 + 100 + 30) / 3
        // = 110.
        for (int i = 0; i < 48 * 32; ++i)
            values.insert(values.end(), {200, 100, 30});
        const Picture picture = decodePicture(encodeTiff(s, values), "jpeg.tif");
        ASSERT_EQ(picture.raster.width(), 48);
        ASSERT_EQ(picture.raster.height(), 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_NEAR(picture.raster.at(x, y), (200 + 100 + 30) / 3, 2) << x << "," << y;
        EXPECT_EQ(picture.type, PictureType::Color);
    }
}

// One grid case: whether an elevation grid is expected, and the cell size it should carry, or
// none.
struct GridCase {
    const char* name;
    TiffFixture file;
    bool grid;
    std::optional<double> cellSize;
};

class TiffGrids : public ::testing::TestWithParam<GridCase> {};

// Floats and geo tags make an elevation grid; its cell size is the pixel
// scale unless the model is geographic (degrees are no length).
TEST_P(TiffGrids, TellTheirGrid)
{
    const GridCase& c = GetParam();
    // The values 3..9 set the expected lowest and highest heights, and none is a hole.
    const Picture picture = decodePicture(encodeTiff(c.file, {3, 4, 5, 6, 7, 9}), "grid.tif");
    ASSERT_EQ(picture.grid.has_value(), c.grid);
    if (!c.grid)
        return;
    EXPECT_EQ(picture.grid->cellSize, c.cellSize);
    EXPECT_DOUBLE_EQ(picture.grid->lowest, 3.0);
    EXPECT_DOUBLE_EQ(picture.grid->highest, 9.0);
    EXPECT_EQ(picture.grid->noDataCells, 0);
}

// A plain uint16 file makes no grid, and a bare float file makes one without a cell size. A pixel
// scale gives a uint16 file a grid of cell size 25, and geo keys alone give a uint8 file one. A
// projected model (1) keeps the scale 2.5, while a geographic model (2) drops the scale 0.0002.
INSTANTIATE_TEST_SUITE_P(
    Tiffs, TiffGrids,
    ::testing::Values(
        GridCase{"plain_uint16", fixture(16, TiffSamples::Unsigned), false, std::nullopt},
        GridCase{"plain_float", fixture(32, TiffSamples::Float), true, std::nullopt},
        GridCase{"uint16_with_scale",
                 with(fixture(16, TiffSamples::Unsigned), [](auto& s) { s.pixelScale = {25, 25, 0}; }), true, 25.0},
        GridCase{"float_projected",
                 with(fixture(32, TiffSamples::Float),
                      [](auto& s) { s.pixelScale = {2.5, 2.5, 0}; s.geoKeys = geoKeysOfModel(1); }),
                 true, 2.5},
        GridCase{"float_geographic",
                 with(fixture(32, TiffSamples::Float),
                      [](auto& s) { s.pixelScale = {0.0002, 0.0002, 0}; s.geoKeys = geoKeysOfModel(2); }),
                 true, std::nullopt},
        GridCase{"uint8_with_geo_keys_only",
                 with(fixture(8, TiffSamples::Unsigned), [](auto& s) { s.geoKeys = geoKeysOfModel(1); }), true,
                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TiffGridNoData, CountsTheCellsWithoutHeight)
{
    TiffFixture s = fixture(32, TiffSamples::Float);
    s.noData = "-9999";
    // The two cells matching the no-data tag and the one NaN all count as holes, making 3. Only 1,
    // 2 and 3 are left for lowest, highest and the count of gray levels.
    const Picture picture = decodePicture(encodeTiff(s, {-9999, 1, kNaN, 2, -9999, 3}), "holes.tif");
    ASSERT_TRUE(picture.grid);
    EXPECT_EQ(picture.grid->noDataCells, 3);
    EXPECT_DOUBLE_EQ(picture.grid->lowest, 1.0);
    EXPECT_DOUBLE_EQ(picture.grid->highest, 3.0);
    EXPECT_EQ(picture.grayLevelCount, 3);
}

}  // namespace
}  // namespace korvante::test
