// Pictures of more than 256 levels, as 16-bit and elevation sources give
// them: the pass keeps every sample as it is, its Z follows the sample, and
// white is the top level of the picture rather than 255.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "piece_checks.h"
#include "recording.h"
#include "relief/grid.h"
#include "relief/model.h"
#include "relief/pass.h"
#include "relief/simplify/simplified_top.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

// rows of samples of a picture with this many levels, with the statistics
// a load would find.
Picture levelsPicture(std::int32_t levels, const std::vector<std::vector<int>>& rows)
{
    Picture p;
    const auto h = static_cast<std::int32_t>(rows.size());
    const auto w = static_cast<std::int32_t>(rows[0].size());
    p.raster = HeightRaster(w, h, 0, levels);
    std::set<int> seen;
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const auto s = static_cast<Sample>(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
            p.raster.set(x, y, s);
            seen.insert(s);
            p.minGray = std::min(p.minGray, s);
            p.maxGray = std::max(p.maxGray, s);
        }
    p.grayLevelCount = static_cast<std::int32_t>(seen.size());
    p.aspectRatio = static_cast<double>(w) / h;
    return p;
}

// A w x h picture whose samples spread over most of 65,536 levels, every one
// distinct from its neighbours and many above 255.
Picture spreadPicture(int w, int h)
{
    std::vector<std::vector<int>> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rows[static_cast<std::size_t>(y)].push_back((x * 7919 + y * 104729 + 300) % 65000 + 17);
    return levelsPicture(65536, rows);
}

ReliefSettings noBox()
{
    ReliefSettings s;
    s.closedBox = false;
    return s;
}

}  // namespace

// Z of every corner is a + b * sample with the picture's darkest and
// brightest samples at the two ends of the depth, whatever the level count.
TEST(Levels, PassZIsAffineInTheSample)
{
    struct Case {
        const char* name;
        Picture picture;
        bool darkHigh;
        double depth;
    };
    const Case cases[] = {
        {"65536 levels, dark high", spreadPicture(23, 17), true, 3.0},
        {"65536 levels, dark low", spreadPicture(23, 17), false, 7.5},
        {"two neighbouring levels", levelsPicture(65536, {{40000, 40001}, {40001, 40000}}), true, 1.0},
        {"1024 levels", levelsPicture(1024, {{0, 300, 1023}, {511, 256, 768}}), false, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReliefSettings s = noBox();
        s.darkIsHigh = c.darkHigh;
        s.dimensions.reliefDepth = c.depth;
        RecordingConsumer rec;
        computeSurfaces(c.picture, s, rec);
        EXPECT_EQ(rec.grid.z.size(), static_cast<std::size_t>(c.picture.levelCount()));
        expectPiecesMatchPicture(rec, c.picture, s);

        const double lo = c.picture.minGray, hi = c.picture.maxGray;
        const double slope = (c.darkHigh ? -c.depth : c.depth) / (hi - lo);
        const double at0 = c.darkHigh ? c.depth - slope * lo : -slope * lo;
        std::set<Sample> samples;
        std::set<double> zs;
        for (const RecordedPiece& piece : rec.pieces) {
            ASSERT_TRUE(piece.ref);
            const PieceRef& r = *piece.ref;
            const std::pair<Sample, double> corners[] = {
                {r.g1, piece.quad.p1.z}, {r.g2, piece.quad.p2.z}, {r.g3, piece.quad.p3.z}, {r.g4, piece.quad.p4.z}};
            for (const auto& [sample, z] : corners) {
                EXPECT_NEAR(z, at0 + slope * sample, 1e-12 * c.depth) << "sample " << sample;
                samples.insert(sample);
                zs.insert(z);
            }
        }
        // No two samples fall together, as they would when cut to a byte.
        EXPECT_EQ(zs.size(), samples.size());
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(c.picture.grayLevelCount));
    }
}

// With ignoreWhite the top level is left out, and only the top level: 255 is
// an ordinary height in a picture of more levels. Merged runs compare whole
// samples, so 256 and 512 (one byte apart, equal in their low bytes) are no
// flat run.
TEST(Levels, TopLevelIsLeftOutAndRunsCompareWholeSamples)
{
    struct Case {
        const char* name;
        std::int32_t levels;
        std::vector<std::vector<int>> rows;
        bool ignoreWhite;
        bool mergeFlatRuns;
        std::vector<std::pair<int, int>> pieces;  // C0 and C1 of row 0's pieces
    };
    const Case cases[] = {
        {"top level upper left", 65536, {{65535, 9}, {9, 9}}, true, false, {}},
        {"top level lower right", 65536, {{9, 9}, {9, 65535}}, true, false, {}},
        {"255 is no white here", 65536, {{255, 255}, {255, 9}}, true, false, {{0, 1}}},
        {"one below the top stays", 65536, {{65534, 9}, {9, 9}}, true, false, {{0, 1}}},
        {"switched off keeps the top", 65536, {{65535, 65535}, {65535, 65535}}, false, false, {{0, 1}}},
        {"top of 1024 levels", 1024, {{9, 1023, 9}, {9, 9, 9}}, true, false, {}},
        {"1022 of 1024 stays", 1024, {{9, 1022, 9}, {9, 9, 9}}, true, false, {{0, 1}, {1, 2}}},
        {"run then white", 65536, {{300, 300, 300, 65535}, {300, 300, 300, 300}}, true, true, {{0, 2}}},
        {"run then kept top", 65536, {{300, 300, 300, 65535}, {300, 300, 300, 300}}, false, true, {{0, 2}, {2, 3}}},
        {"equal low bytes are no run", 65536, {{256, 512, 256, 256}, {256, 256, 256, 256}}, false, true,
         {{0, 1}, {1, 2}, {2, 3}}},
        {"a flat run above a byte", 65536, {{4660, 4660, 4660, 4660}, {4660, 4660, 4660, 4660}}, false,
         true, {{0, 2}, {2, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture p = levelsPicture(c.levels, c.rows);
        ReliefSettings s = noBox();
        s.ignoreWhite = c.ignoreWhite;
        s.mergeFlatRuns = c.mergeFlatRuns;
        RecordingConsumer rec;
        computeSurfaces(p, s, rec);
        std::vector<std::pair<int, int>> pieces;
        for (const PieceRef& ref : rec.reliefRefs())
            pieces.emplace_back(ref.c0, ref.c1);
        EXPECT_EQ(pieces, c.pieces);
        expectPiecesMatchPicture(rec, p, s);
    }
}

// The one test of what is left out answers alike for the pass, the
// simplifier's present cells, the model's count before the pass and the
// samples themselves: the top level when white is ignored, or always in a
// raster with no-data cells.
TEST(Levels, LeftOutIsTheTopLevelWhenWhiteIsIgnoredOrMeansNoData)
{
    struct Case {
        std::int32_t levels;
        bool ignoreWhite;
        bool noData;
        int sample;
        bool leftOut;
    };
    const Case cases[] = {
        {256, true, false, 255, true},       {256, true, false, 254, false},
        {256, false, false, 255, false},     {65536, true, false, 65535, true},
        {65536, true, false, 255, false},    {65536, false, false, 65535, false},
        {1024, true, false, 1023, true},     {1024, true, false, 255, false},
        {4096, true, false, 4095, true},     {65536, false, true, 65535, true},
        {65536, false, true, 65534, false},  {1024, false, true, 1023, true},
        {1024, true, true, 1023, true},      {256, false, true, 254, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, sample " + std::to_string(c.sample) +
                     (c.ignoreWhite ? ", white ignored" : "") + (c.noData ? ", no-data" : ""));
        Picture p = levelsPicture(c.levels, {{c.sample, 1, 1}, {1, 1, 1}});
        p.raster.setHasNoData(c.noData);
        const LeftOut leftOut(p.raster, c.ignoreWhite);
        EXPECT_EQ(leftOut(static_cast<Sample>(c.sample)), c.leftOut);
        EXPECT_EQ(leftOut.any(), c.ignoreWhite || c.noData);
        EXPECT_FALSE(leftOut(1));
        ReliefSettings white = noBox();
        white.ignoreWhite = c.ignoreWhite;
        EXPECT_EQ(buildModel(p, white).model->piecesBeforePass().has_value(),
                  !(c.ignoreWhite || c.noData));

        ReliefSettings s = noBox();
        s.ignoreWhite = c.ignoreWhite;
        RecordingConsumer rec;
        computeSurfaces(p, s, rec);
        // The sample's cell is column 0; column 1 never touches it.
        const std::vector<PieceRef> refs = rec.reliefRefs();
        ASSERT_FALSE(refs.empty());
        EXPECT_EQ(refs.front().c0 != 0, c.leftOut);

        const std::vector<std::uint8_t> present = presentCellsOf(p, s);
        if (c.leftOut)
            EXPECT_EQ(present, (std::vector<std::uint8_t>{0, 1}));
        else
            EXPECT_TRUE(present.empty());  // every cell present
    }
}
