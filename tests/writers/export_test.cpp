/*
 * Drives exportRelief end to end and checks the files it leaves behind. The STL tests first run
 * computeSurfaces through small consumers that call the plain per-surface writers, then require
 * the exported file to match that output byte for byte. The other tests are about what happens to
 * the target file. An empty model, a cancellation or a failed write must leave the previous
 * contents and no other file in the directory. The picture must never be overwritten, even through
 * a hard link, and a byte raster must write the same file as its two-byte copy.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/pass.h"
#include "stl_test_files.h"
#include "writers/export.h"
#include "stl_pieces.h"
#include "support/scoped_env.h"

namespace korvante {
namespace {

using test::ReadFile;
using test::TempDir;

// Random grays with flat patches and white pixels, so that merging, white
// skipping and repeated normals all occur.
Picture randomPicture(std::int32_t width, std::int32_t height, unsigned seed)
{
    // A fixed seed makes every picture repeatable. Picks 0 to 2 (30%) give 128 and pick 3 (10%)
    // gives 255, the white that ignoreWhite skips; the remaining picks draw a second random gray.
    std::mt19937 random(seed);
    Picture p;
    p.raster = HeightRaster(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const unsigned pick = random() % 10;
            const std::uint8_t g = pick < 3   ? 128
                                   : pick < 4 ? 255
                                              : static_cast<std::uint8_t>(random() % 256);
            p.raster.set(x, y, g);
        }
    p.fileName = "/pictures/random.bmp";
    p.aspectRatio = static_cast<double>(width) / height;
    // min starts at 255 and max at 0, so the first sample read sets both; seen marks each distinct
    // gray, and their number becomes grayLevelCount.
    p.minGray = 255;
    p.maxGray = 0;
    bool seen[256] = {};
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t g = p.raster.at(x, y);
            p.minGray = std::min<Sample>(p.minGray, g);
            p.maxGray = std::max<Sample>(p.maxGray, g);
            seen[g] = true;
        }
    p.grayLevelCount = 0;
    for (bool s : seen)
        p.grayLevelCount += s;
    return p;
}

// The writers' plain functions, one piece at a time: the reference for what
// the streaming consumers put into a file.
class PlainAscii : public QuadConsumer {
public:
    // Keeps a reference to the stream, which must outlive the consumer; every surface is written
    // with the same decimals.
    PlainAscii(std::ostream& out, int decimals) : out_(out), decimals_(decimals) {}
    void addSurface(const Quad3D& q) override { stlAsciiAddSurface(out_, q, decimals_); }

private:
    std::ostream& out_;
    int decimals_;
};

class PlainBinary : public QuadConsumer {
public:
    explicit PlainBinary(std::ostream& out) : out_(out) {}
    void addSurface(const Quad3D& q) override { stlBinaryAddSurface(out_, q); }

private:
    std::ostream& out_;
};

struct SettingsCase {
    const char* name;
    ReliefSettings settings;
};

// The flags go in this order: box, embossed, ignoreWhite, optimise (mergeFlatRuns), darkHigh, then
// decimals, with the border defaulting to 3.0.
ReliefSettings make(bool box, bool embossed, bool ignoreWhite, bool optimise, bool darkHigh,
                     int decimals, double border = 3.0)
{
    ReliefSettings s;
    s.closedBox = box;
    s.embossed = embossed;
    s.ignoreWhite = ignoreWhite;
    s.mergeFlatRuns = optimise;
    s.darkIsHigh = darkHigh;
    s.dimensions.decimals = decimals;
    s.dimensions.borderWidth = border;
    return s;
}

class ExportStl : public testing::TestWithParam<SettingsCase> {};

// The file must hold exactly what the plain functions give for the same
// pass: the preformatted coordinates change nothing.
TEST_P(ExportStl, AsciiFileEqualsThePlainWriterByteForByte)
{
    const ReliefSettings& settings = GetParam().settings;
    const Picture picture = randomPicture(61, 37, 7);
    // The expected file frames the plain writer's surfaces with the header and footer lines the
    // export must write, each ending in CR LF.
    std::ostringstream expected;
    expected << "solid KORVANTE\r\n";
    PlainAscii plain(expected, settings.dimensions.decimals);
    const PassResult pass = computeSurfaces(picture, settings, plain);
    expected << "endsolid Tobrin\r\n";

    TempDir dir;
    const std::string target = dir.file("relief.stl");
    const ExportResult result =
        exportRelief(picture, settings, {FormatId::StlAscii, target, picture.fileName});
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(result.surfaceCount, pass.surfaceCount);
    const std::string file = ReadFile(target);
    EXPECT_TRUE(file == expected.str()) << "the files differ in size " << file.size() << " vs "
                                        << expected.str().size();
    // Only relief.stl may remain, so no temporary file is left beside the target.
    EXPECT_EQ(dir.listing(), "relief.stl\n");
}

TEST_P(ExportStl, BinaryFileCountsTheRecordsThatFollow)
{
    const ReliefSettings& settings = GetParam().settings;
    const Picture picture = randomPicture(61, 37, 8);
    std::ostringstream records;
    PlainBinary plain(records);
    const PassResult pass = computeSurfaces(picture, settings, plain);

    TempDir dir;
    const std::string target = dir.file("relief.stl");
    const ExportResult result =
        exportRelief(picture, settings, {FormatId::StlBinary, target, picture.fileName});
    EXPECT_EQ(result.surfaceCount, pass.surfaceCount);
    const std::string file = ReadFile(target);
    // 80 header bytes plus a 4-byte count, then 100 bytes a surface, because each surface is two
    // 50-byte triangle records. For example, 10 surfaces give 1084 bytes and a count of 20.
    ASSERT_EQ(file.size(), 84 + 100 * static_cast<std::size_t>(pass.surfaceCount));
    // The 26-character title is padded with 54 blanks to fill the 80-byte header.
    EXPECT_EQ(file.substr(0, 80), "STL Binary KORVANTE Tobrin" + std::string(54, ' '));
    const auto count = stlBinaryCountBytes(static_cast<std::uint32_t>(2 * pass.surfaceCount));
    EXPECT_EQ(file.substr(80, 4), std::string(count.data(), 4));
    EXPECT_TRUE(file.substr(84) == records.str());
}

// Four rows cover decimals 4, 0, 9 and 2 and a border of 0.0; each row's name becomes the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Table, ExportStl,
    testing::Values(SettingsCase{"RecessedBox", make(true, false, false, false, true, 4)},
                    SettingsCase{"EmbossedOptimised", make(true, true, false, true, true, 0)},
                    SettingsCase{"NoBoxIgnoreWhite", make(false, false, true, false, true, 9)},
                    SettingsCase{"MergedWhiteDarkLowNoBorder",
                                 make(true, false, true, true, false, 2, 0.0)}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

// A model without a single surface is no model: refused in every format
// before the target is touched, whether that is known from the picture's size
// or only once the pass has left out every white pixel.
TEST(Export, ModelWithoutSurfacesIsRefusedAndNothingIsWritten)
{
    struct Case {
        const char* name;
        Picture picture;
        ReliefSettings settings;
        ProblemId problem;
    };
    // randomPicture's statistics go stale once every sample is overwritten with 255, so min, max
    // and the level count are set again by hand.
    Picture white = randomPicture(4, 3, 1);
    for (std::int32_t y = 0; y < 3; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            white.raster.set(x, y, 255);
    white.minGray = white.maxGray = 255;
    white.grayLevelCount = 1;
    // The first two cases are empty from the picture's size alone; the third only becomes empty
    // once ignoreWhite drops every pixel, which gives NoSurfaceLeft instead.
    const std::vector<Case> cases = {
        {"one column", randomPicture(1, 5, 9), make(false, false, false, false, true, 4),
         ProblemId::ReliefWouldBeEmpty},
        {"one pixel", randomPicture(1, 1, 9), make(false, true, false, true, true, 4),
         ProblemId::ReliefWouldBeEmpty},
        {"all white left out", white, make(false, false, true, false, true, 4),
         ProblemId::NoSurfaceLeft},
    };
    for (const Case& c : cases) {
        for (const FormatId format : {FormatId::StlBinary, FormatId::StlAscii, FormatId::Iges}) {
            SCOPED_TRACE(std::string(c.name) + " " + outputFormat(format).cliName);
            TempDir dir;
            const std::string target = dir.file("model.out");
            // The target already holds a file, and it must come through the refusal unchanged,
            // with no second file beside it.
            test::writeFile(target, "the previous save");
            try {
                exportRelief(c.picture, c.settings, {format, target, "/pictures/p.png"});
                ADD_FAILURE() << "an empty model was written";
            } catch (const Error& e) {
                EXPECT_EQ(e.problemId(), c.problem);
                EXPECT_EQ(e.problem(), problemTemplate(c.problem));
                // The error names the picture path from the request, not the target.
                EXPECT_EQ(e.path(), "/pictures/p.png");
            }
            EXPECT_EQ(ReadFile(target), "the previous save");
            EXPECT_EQ(dir.listing(), "model.out\n");
        }
    }
    // The box alone is a model, even around a single pixel.
    TempDir dir;
    // With closedBox set, the same single pixel yields surfaces, so emptiness is judged on the
    // whole model.
    const ExportResult boxed = exportRelief(randomPicture(1, 1, 9),
                                            make(true, false, false, false, true, 4),
                                            {FormatId::StlBinary, dir.file("box.stl"), ""});
    EXPECT_GT(boxed.surfaceCount, 0);
}

// The same samples in a raster of 257 levels, which keeps two bytes a sample
// where the picture's 256 levels keep one; the statistics stay, and so does
// every Z, which follows the darkest and brightest samples.
Picture inTwoByteSamples(const Picture& picture)
{
    // The copy keeps fileName and the statistics; only the raster is rebuilt, with 257 levels and
    // the same values sample by sample.
    Picture wide = picture;
    const HeightRaster& r = picture.raster;
    wide.raster = HeightRaster(r.width(), r.height(), 0, 257);
    for (std::int32_t y = 0; y < r.height(); ++y)
        for (std::int32_t x = 0; x < r.width(); ++x)
            wide.raster.set(x, y, r.at(x, y));
    return wide;
}

// Every part that reads the raster (the pass, the solid, the simplifier's
// scans) reads bytes as it reads two-byte samples: a file does not depend on
// how the picture keeps them.
TEST(Export, AByteRasterWritesTheFileItsTwoByteCopyWrites)
{
    // Pins SOURCE_DATE_EPOCH so that both exports in a case see the same time; otherwise a time
    // written into a file could differ between the byte run and the word run.
    const test::ScopedEnv date("SOURCE_DATE_EPOCH", "1700000000");
    ReliefSettings solid = make(true, false, false, false, true, 4);
    solid.watertight = true;
    ReliefSettings planar = solid;
    planar.mergeFlatRuns = true;
    ReliefSettings simplified = solid;
    simplified.simplify = true;
    simplified.maxError = 0.02;
    // Embossed with dark low, watertight and simplified to at most 900 triangles, so the
    // simplifier stops on a count rather than on an error.
    ReliefSettings budget = make(false, true, false, false, false, 4);
    budget.watertight = true;
    budget.simplify = true;
    budget.maxTriangles = 900;
    const struct Case {
        const char* name;
        FormatId format;
        ReliefSettings settings;
    } cases[] = {
        {"stl binary", FormatId::StlBinary, make(true, false, false, false, true, 4)},
        {"stl ascii merged", FormatId::StlAscii, make(true, true, false, true, false, 6)},
        {"iges", FormatId::Iges, make(false, false, false, false, true, 3)},
        {"watertight", FormatId::StlBinary, solid},
        {"watertight planar areas", FormatId::Obj, planar},
        {"simplified within an error", FormatId::StlBinary, simplified},
        {"simplified to a budget", FormatId::StlAscii, budget},
    };
    // An odd width leaves the simplifier's eight-sample scan a short last row.
    const Picture bytes = randomPicture(61, 37, 11);
    const Picture words = inTwoByteSamples(bytes);
    // Confirms the two rasters really differ in storage; without it the comparison could test one
    // layout against itself.
    ASSERT_TRUE(bytes.raster.byteSamples());
    ASSERT_FALSE(words.raster.byteSamples());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One target for both: an IGES file names itself.
        TempDir dir;
        const std::string target = dir.file("relief.out");
        exportRelief(bytes, c.settings, {c.format, target, bytes.fileName});
        const std::string fromBytes = ReadFile(target);
        exportRelief(words, c.settings, {c.format, target, words.fileName});
        const std::string fromWords = ReadFile(target);
        // More than a binary STL header, so an export that wrote next to nothing cannot pass by
        // matching another near-empty file.
        EXPECT_GT(fromBytes.size(), 84u);
        EXPECT_TRUE(fromBytes == fromWords)
            << "sizes " << fromBytes.size() << " and " << fromWords.size();
    }
}

// The picture being converted is never the target, under any name.
TEST(Export, ThePictureItselfIsNeverTheTarget)
{
    TempDir dir;
    const std::string picture = dir.file("p.png");
    test::writeFile(picture, "picture bytes");
    // other.stl and p.png become one file under two names, so a check of names alone would let the
    // picture be overwritten.
    std::filesystem::create_hard_link(picture, dir.file("other.stl"));
    try {
        exportRelief(randomPicture(4, 3, 2), make(true, false, false, false, true, 4),
                     {FormatId::StlBinary, dir.file("other.stl"), picture});
        ADD_FAILURE() << "the picture was overwritten";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), dir.file("other.stl"));
        // rfind with position 0 only succeeds at the start, so the problem text must begin with
        // the picture's path.
        EXPECT_EQ(e.problem().rfind("is the picture " + picture, 0), 0u) << e.problem();
    }
    EXPECT_EQ(ReadFile(picture), "picture bytes");
    EXPECT_EQ(dir.listing(), "other.stl\np.png\n");
}

// Answers true while fewer than rows_ rows are done; with 3, the third finished row gets the first
// false, and the tests expect exportRelief to end there as cancelled.
class CancelAfterRows : public PassObserver {
public:
    explicit CancelAfterRows(std::int64_t rows) : rows_(rows) {}
    bool rowFinished(const RowProgress& progress) override { return progress.rowsDone < rows_; }

private:
    std::int64_t rows_;
};

struct KindCase {
    const char* name;
    FormatId kind;
};

class ExportInterrupted : public testing::TestWithParam<KindCase> {};

TEST_P(ExportInterrupted, CancelLeavesTheOldFileAndNoTemporaryFile)
{
    const Picture picture = randomPicture(40, 30, 10);
    TempDir dir;
    const std::string target = dir.file("relief.out");
    test::writeFile(target, "the previous save");
    CancelAfterRows observer(3);
    const ExportResult result = exportRelief(picture, make(true, false, false, false, true, 4),
                                              {GetParam().kind, target, picture.fileName},
                                              &observer);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(ReadFile(target), "the previous save");
    EXPECT_EQ(dir.listing(), "relief.out\n");
}

TEST_P(ExportInterrupted, CancelBeforeAnyFileLeavesNoFile)
{
    const Picture picture = randomPicture(40, 30, 11);
    TempDir dir;
    // Stopping after the first row must leave an empty directory when there was no file before, so
    // nothing is created ahead of the pass.
    CancelAfterRows observer(1);
    const ExportResult result = exportRelief(picture, make(true, false, false, false, true, 4),
                                              {GetParam().kind, dir.file("relief.out"), ""},
                                              &observer);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(dir.listing(), "");
}

// A disk that fills up in the middle of the pass: the error names the file,
// and the previous file survives.
TEST_P(ExportInterrupted, WriteFailureLeavesTheOldFileAndNoTemporaryFile)
{
    // 3u << 20 is 3,145,728 bytes, about half of this picture's binary output, so the write fails
    // partway through; the limit lives inside the try block and is lifted before the file is
    // checked.
    const Picture picture = randomPicture(300, 200, 12);  // about 6 MB binary
    TempDir dir;
    const std::string target = dir.file("relief.out");
    test::writeFile(target, "the previous save");
    try {
        test::FileSizeLimit limit(3u << 20);
        exportRelief(picture, make(true, false, false, false, true, 4),
                     {GetParam().kind, target, picture.fileName});
        ADD_FAILURE() << "the failed write went unnoticed";
    } catch (const FileError& e) {
        // The IGES writer words its own errors, but every writer names the target.
        EXPECT_EQ(e.path(), target);
        // For the STL formats, what() joins the target, the problem and the system's text, as in
        // target + ": write error (File too large)".
        if (GetParam().kind != FormatId::Iges) {
            EXPECT_EQ(e.problem(), "write error");
            EXPECT_EQ(e.systemError(), std::errc::file_too_large);
            EXPECT_EQ(std::string(e.what()), target + ": write error (File too large)");
        }
    }
    EXPECT_EQ(ReadFile(target), "the previous save");
    EXPECT_EQ(dir.listing(), "relief.out\n");
}

INSTANTIATE_TEST_SUITE_P(Table, ExportInterrupted,
                         testing::Values(KindCase{"StlAscii", FormatId::StlAscii},
                                         KindCase{"StlBinary", FormatId::StlBinary},
                                         KindCase{"Iges", FormatId::Iges}),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return info.param.name;
                         });


TEST(ExportRelief, ALithophaneIsRefusedByIgesAndWrittenByEveryMeshFormat)
{
    ReliefSettings settings;
    settings.shape = ModelShape::Lithophane;
    const Picture picture = randomPicture(4, 3, 5);
    for (const OutputFormat& format : outputFormats()) {
        SCOPED_TRACE(format.cliName);
        TempDir dir;
        const std::string target = dir.file("plate.out");
        test::writeFile(target, "the previous save");
        // IGES must refuse the lithophane with LithophaneNotInFormat, name the target and leave
        // the old contents; every other format must replace them and report a mesh.
        if (format.id == FormatId::Iges) {
            try {
                exportRelief(picture, settings, {format.id, target, picture.fileName});
                ADD_FAILURE() << "IGES wrote a lithophane";
            } catch (const FormatLimitError& e) {
                EXPECT_EQ(e.problemId(), ProblemId::LithophaneNotInFormat);
                EXPECT_EQ(e.path(), target);
            }
            EXPECT_EQ(ReadFile(target), "the previous save");
            continue;
        }
        const ExportResult result = exportRelief(picture, settings, {format.id, target, picture.fileName});
        EXPECT_FALSE(result.cancelled);
        EXPECT_NE(ReadFile(target), "the previous save");
        EXPECT_TRUE(savedFacts(picture, settings, format.id, result).mesh);
    }
}

}  // namespace
}  // namespace korvante
