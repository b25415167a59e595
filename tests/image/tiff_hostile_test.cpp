// TIFF files made to hurt the intake: sizes beyond the limits, data that
// ends early, tags that make no sense. Each is refused with a problem that
// says what is wrong, naming the file, and nothing is allocated for pixels
// a header merely announces.
#include <gtest/gtest.h>

#include <tiff.h>

#include <algorithm>
#include <limits>

#include "image/load_picture.h"
#include "relief/errors.h"
#include "refusal_checks.h"
#include "support/height_files.h"

namespace korvante::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;  // 3 SHORT, 4 LONG
    std::uint32_t value;
};

constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;

// A little-endian TIFF of one directory, right after the header, whose
// strip (tag 273) starts at data, which follows the directory.
Bytes handMadeTiff(const std::vector<Entry>& entries, const Bytes& data)
{
    Bytes b = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const auto put = [&b](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const auto dataAt = static_cast<std::uint32_t>(8 + 2 + 12 * entries.size() + 4);
    put(static_cast<std::uint32_t>(entries.size()), 2);
    for (const Entry& e : entries) {
        put(e.tag, 2);
        put(e.type, 2);
        put(1, 4);
        put(e.tag == 273 ? dataAt : e.value, 4);
    }
    put(0, 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A stripped gray picture of one strip; change alters or adds tags.
Bytes stripped(std::uint32_t width, std::uint32_t height, std::uint16_t bits, std::uint32_t stripBytes,
               std::size_t dataBytes, std::vector<Entry> extra = {})
{
    std::vector<Entry> entries = {{256, kLong, width},  {257, kLong, height}, {258, kShort, bits},
                                  {259, kShort, 1},     {262, kShort, 1},     {273, kLong, 0},
                                  {277, kShort, 1},     {278, kLong, height}, {279, kLong, stripBytes}};
    for (const Entry& e : extra) {
        bool replaced = false;
        for (Entry& old : entries)
            if (old.tag == e.tag) {
                old = e;
                replaced = true;
            }
        if (!replaced)
            entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    return handMadeTiff(entries, Bytes(dataBytes, 7));
}

struct HostileCase {
    const char* name;
    Bytes bytes;
    ProblemId problem;
    const char* words;  // a part of the English message
};

class HostileTiff : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileTiff, IsRefusedWithItsProblem)
{
    const HostileCase& c = GetParam();
    expectRefused(c.bytes, "hostile.tif", c.problem, c.words);
}

TiffFixture floatGrid()
{
    TiffFixture s;
    s.width = 3;
    s.height = 2;
    s.bits = 32;
    s.samples = TiffSamples::Float;
    return s;
}

template <typename Change>
Bytes floatGridWith(Change change, std::vector<double> values = {1, 2, 3, 4, 5, 6})
{
    TiffFixture s = floatGrid();
    change(s);
    return encodeTiff(s, values);
}

const std::vector<HostileCase>& hostileCases()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    static const std::vector<HostileCase> cases = {
        {"side_beyond_the_limit", stripped(70000, 1, 8, 70000, 16), ProblemId::PictureTooLarge, "70000 x 1"},
        {"pixels_beyond_the_limit", stripped(65535, 65535, 8, 65535, 16), ProblemId::PictureTooLarge,
         "65535 x 65535"},
        {"float_pixels_beyond_the_limit", stripped(40000, 40000, 32, 16, 16, {{339, kShort, 3}}),
         ProblemId::PictureTooLarge, "40000 x 40000"},
        {"strip_beyond_the_end", stripped(64, 64, 8, 4096, 100), ProblemId::PictureDataUndecodable, "TIFF"},
        // Within the limits, 2^30 pixels announced by a file of a few bytes.
        {"large_picture_of_sixteen_bytes", stripped(32768, 32768, 8, 1u << 30, 16),
         ProblemId::PictureDataUndecodable, "TIFF"},
        {"large_float_grid_of_sixteen_bytes", stripped(32768, 32768, 32, 1u << 31, 16, {{339, kShort, 3}}),
         ProblemId::PictureDataUndecodable, "TIFF"},
        {"twelve_bits", stripped(4, 4, 12, 24, 24), ProblemId::TiffSampleFormatUnsupported, "12 bits"},
        {"half_floats", stripped(4, 4, 16, 32, 32, {{339, kShort, 3}}), ProblemId::TiffSampleFormatUnsupported,
         "16 bits"},
        {"complex_integers", stripped(4, 4, 32, 64, 64, {{339, kShort, 5}}), ProblemId::TiffSampleFormatUnsupported,
         "format 5"},
        {"cmyk", stripped(2, 2, 8, 16, 16, {{262, kShort, 5}, {277, kShort, 4}}),
         ProblemId::TiffPhotometricUnsupported, "interpretation 5"},
        {"rgb_of_one_sample", stripped(2, 2, 8, 4, 4, {{262, kShort, 2}}), ProblemId::TiffChannelsMissing,
         "1 samples a pixel, fewer than the 3"},
        {"a_row_beyond_a_gibibyte", stripped(65535, 1, 32, 16, 16, {{277, kShort, 5000}}),
         ProblemId::TiffBlockTooLarge, "bytes"},
        {"no_directory", Bytes{'I', 'I', 42, 0, 200, 0, 0, 0, 1, 2, 3}, ProblemId::PictureHeaderUnreadable, "TIFF"},
        {"negative_pixel_scale", floatGridWith([](auto& s) { s.pixelScale = {-25, 25, 0}; }),
         ProblemId::GeoTiffPixelScaleInvalid, "33550"},
        {"pixel_scale_of_one_value", floatGridWith([](auto& s) { s.pixelScale = {25}; }),
         ProblemId::GeoTiffPixelScaleInvalid, "33550"},
        {"no_data_of_words", floatGridWith([](auto& s) { s.noData = "none"; }), ProblemId::GeoTiffNoDataInvalid,
         "\"none\""},
        {"no_data_with_a_tail", floatGridWith([](auto& s) { s.noData = "-9999 m"; }),
         ProblemId::GeoTiffNoDataInvalid, "\"-9999 m\""},
        {"every_cell_nan", floatGridWith([](auto&) {}, {nan, nan, nan, nan, nan, nan}),
         ProblemId::GridWithoutHeights, "no-data"},
        {"every_cell_no_data", floatGridWith([](auto& s) { s.noData = "7"; }, {7, 7, 7, 7, 7, 7}),
         ProblemId::GridWithoutHeights, "no-data"},
    };
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Tiffs, HostileTiff, ::testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// libtiff's messages are ours to word: its warnings of tags it does not
// know and its errors reach no stream.
TEST(TiffMessages, LibtiffPrintsNothing)
{
    const StderrCapture capture;
    const Bytes geo = floatGridWith([](auto& s) { s.pixelScale = {5, 5, 0}; s.noData = "-1"; });
    bool geoRead = true;
    try {
        decodePicture(geo, "geo.tif");
    } catch (const ImageError&) {
        geoRead = false;
    }
    bool cutRefused = false;
    try {
        decodePicture(stripped(64, 64, 8, 4096, 100), "cut.tif");
    } catch (const ImageError&) {
        cutRefused = true;
    }
    EXPECT_TRUE(geoRead);
    EXPECT_TRUE(cutRefused);
    EXPECT_EQ(capture.written(), "");
}

// A file cut anywhere is refused or read whole, never read from beyond its
// end: libtiff sees only the bytes there are.
TEST(TruncatedTiff, EveryCutIsRefused)
{
    TiffFixture s;
    s.width = 20;
    s.height = 10;
    s.bits = 16;
    s.compression = COMPRESSION_ADOBE_DEFLATE;
    std::vector<double> values;
    for (int i = 0; i < 200; ++i)
        values.push_back(i * 300);
    const Bytes whole = encodeTiff(s, values);
    ASSERT_NO_THROW(decodePicture(whole, "whole.tif"));
    for (std::size_t size = 4; size < whole.size(); size += 7) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_THROW(decodePicture(cut, "cut.tif"), ImageError) << size << " of " << whole.size() << " bytes";
    }
}

}  // namespace
}  // namespace korvante::test
