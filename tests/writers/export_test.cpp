#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

#include "relief/errors.h"
#include "relief/pass.h"
#include "stl_test_files.h"
#include "writers/export.h"
#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_binary.h"

namespace korvante {
namespace {

using test::ReadFile;
using test::ScratchDir;

// Random grays with flat patches and white pixels, so that merging, white
// skipping and repeated normals all occur.
TPicture RandomPicture(std::int32_t width, std::int32_t height, unsigned seed)
{
    std::mt19937 random(seed);
    TPicture p;
    p.Raster = GrayRaster(width, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const unsigned pick = random() % 10;
            const std::uint8_t g = pick < 3   ? 128
                                   : pick < 4 ? 255
                                              : static_cast<std::uint8_t>(random() % 256);
            p.Raster.Set(x, y, g);
        }
    p.FileName = "/pictures/random.bmp";
    p.AspectRatio = static_cast<double>(width) / height;
    p.MinGray = 255;
    p.MaxGray = 0;
    bool seen[256] = {};
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t g = p.Raster.At(x, y);
            p.MinGray = std::min(p.MinGray, g);
            p.MaxGray = std::max(p.MaxGray, g);
            seen[g] = true;
        }
    p.GrayLevelCount = 0;
    for (bool s : seen)
        p.GrayLevelCount += s;
    return p;
}

// The writers' plain functions, one piece at a time: the reference for what
// the streaming consumers put into a file.
class PlainAscii : public QuadConsumer {
public:
    PlainAscii(std::ostream& out, int stellen) : out_(out), stellen_(stellen) {}
    void AddSurface(const TQuad3D& q) override { StlAsciiAddSurface(out_, q, stellen_); }

private:
    std::ostream& out_;
    int stellen_;
};

class PlainBinary : public QuadConsumer {
public:
    explicit PlainBinary(std::ostream& out) : out_(out) {}
    void AddSurface(const TQuad3D& q) override { StlBinaryAddSurface(out_, q); }

private:
    std::ostream& out_;
};

struct SettingsCase {
    const char* Name;
    TReliefSettings Settings;
};

TReliefSettings Make(bool box, bool embossed, bool ignoreWhite, bool optimise, bool darkHigh,
                     int stellen, double rand = 3.0)
{
    TReliefSettings s;
    s.Wuerfel = box;
    s.Erhaben = embossed;
    s.Transparent = ignoreWhite;
    s.Optimieren = optimise;
    s.SchwarzDick = darkHigh;
    s.Werte.Stellen = stellen;
    s.Werte.Rand = rand;
    return s;
}

class ExportStl : public testing::TestWithParam<SettingsCase> {};

// The file must hold exactly what the plain functions give for the same
// pass: the preformatted coordinates change nothing.
TEST_P(ExportStl, AsciiFileEqualsThePlainWriterByteForByte)
{
    const TReliefSettings& settings = GetParam().Settings;
    const TPicture picture = RandomPicture(61, 37, 7);
    std::ostringstream expected;
    expected << "solid KORVANTE\r\n";
    PlainAscii plain(expected, settings.Werte.Stellen);
    const TPassResult pass = ComputeSurfaces(picture, settings, plain);
    expected << "endsolid Tobrin\r\n";

    ScratchDir dir;
    const std::string target = dir.File("relief.stl");
    const TExportResult result =
        ExportRelief(picture, settings, {TOutputKind::okStlAscii, target, picture.FileName});
    EXPECT_FALSE(result.Cancelled);
    EXPECT_EQ(result.SurfaceCount, pass.SurfaceCount);
    const std::string file = ReadFile(target);
    EXPECT_TRUE(file == expected.str()) << "the files differ in size " << file.size() << " vs "
                                        << expected.str().size();
    EXPECT_EQ(dir.Listing(), "relief.stl\n");
}

TEST_P(ExportStl, BinaryFileCountsTheRecordsThatFollow)
{
    const TReliefSettings& settings = GetParam().Settings;
    const TPicture picture = RandomPicture(61, 37, 8);
    std::ostringstream records;
    PlainBinary plain(records);
    const TPassResult pass = ComputeSurfaces(picture, settings, plain);

    ScratchDir dir;
    const std::string target = dir.File("relief.stl");
    const TExportResult result =
        ExportRelief(picture, settings, {TOutputKind::okStlBinary, target, picture.FileName});
    EXPECT_EQ(result.SurfaceCount, pass.SurfaceCount);
    const std::string file = ReadFile(target);
    ASSERT_EQ(file.size(), 84 + 100 * static_cast<std::size_t>(pass.SurfaceCount));
    EXPECT_EQ(file.substr(0, 80), "STL Binary KORVANTE Tobrin" + std::string(54, ' '));
    const auto count = StlBinaryCountBytes(static_cast<std::uint32_t>(2 * pass.SurfaceCount));
    EXPECT_EQ(file.substr(80, 4), std::string(count.data(), 4));
    EXPECT_TRUE(file.substr(84) == records.str());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExportStl,
    testing::Values(SettingsCase{"RecessedBox", Make(true, false, false, false, true, 4)},
                    SettingsCase{"EmbossedOptimised", Make(true, true, false, true, true, 0)},
                    SettingsCase{"NoBoxIgnoreWhite", Make(false, false, true, false, true, 9)},
                    SettingsCase{"MergedWhiteDarkLowNoBorder",
                                 Make(true, false, true, true, false, 2, 0.0)}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.Name; });

TEST(ExportStl, ModelWithoutPiecesGivesJustTheFrame)
{
    const TPicture picture = RandomPicture(1, 5, 9);  // no cells
    const TReliefSettings settings = Make(false, false, false, false, true, 4);
    ScratchDir dir;
    ExportRelief(picture, settings, {TOutputKind::okStlBinary, dir.File("b.stl"), ""});
    ExportRelief(picture, settings, {TOutputKind::okStlAscii, dir.File("a.stl"), ""});
    EXPECT_EQ(ReadFile(dir.File("b.stl")),
              "STL Binary KORVANTE Tobrin" + std::string(54, ' ') + std::string(4, '\0'));
    EXPECT_EQ(ReadFile(dir.File("a.stl")), "solid KORVANTE\r\nendsolid Tobrin\r\n");
}

class CancelAfterRows : public PassObserver {
public:
    explicit CancelAfterRows(std::int64_t rows) : rows_(rows) {}
    bool RowFinished(const TRowProgress& progress) override { return progress.RowsDone < rows_; }

private:
    std::int64_t rows_;
};

struct KindCase {
    const char* Name;
    TOutputKind Kind;
};

class ExportInterrupted : public testing::TestWithParam<KindCase> {};

TEST_P(ExportInterrupted, CancelLeavesTheOldFileAndNoTemporaryFile)
{
    const TPicture picture = RandomPicture(40, 30, 10);
    ScratchDir dir;
    const std::string target = dir.File("relief.out");
    test::WriteFile(target, "the previous save");
    CancelAfterRows observer(3);
    const TExportResult result = ExportRelief(picture, Make(true, false, false, false, true, 4),
                                              {GetParam().Kind, target, picture.FileName},
                                              &observer);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(ReadFile(target), "the previous save");
    EXPECT_EQ(dir.Listing(), "relief.out\n");
}

TEST_P(ExportInterrupted, CancelBeforeAnyFileLeavesNoFile)
{
    const TPicture picture = RandomPicture(40, 30, 11);
    ScratchDir dir;
    CancelAfterRows observer(1);
    const TExportResult result = ExportRelief(picture, Make(true, false, false, false, true, 4),
                                              {GetParam().Kind, dir.File("relief.out"), ""},
                                              &observer);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_EQ(dir.Listing(), "");
}

// A disk that fills up in the middle of the pass: the error names the file,
// and the previous file survives.
TEST_P(ExportInterrupted, WriteFailureLeavesTheOldFileAndNoTemporaryFile)
{
    const TPicture picture = RandomPicture(300, 200, 12);  // about 6 MB binary
    ScratchDir dir;
    const std::string target = dir.File("relief.out");
    test::WriteFile(target, "the previous save");
    try {
        test::FileSizeLimit limit(3u << 20);
        ExportRelief(picture, Make(true, false, false, false, true, 4),
                     {GetParam().Kind, target, picture.FileName});
        ADD_FAILURE() << "the failed write went unnoticed";
    } catch (const FileError& e) {
        // The IGES writer words its own errors.
        if (GetParam().Kind != TOutputKind::okIges) {
            EXPECT_EQ(std::string(e.what()), target + ": write error (Disk full?)");
        }
    }
    EXPECT_EQ(ReadFile(target), "the previous save");
    EXPECT_EQ(dir.Listing(), "relief.out\n");
}

INSTANTIATE_TEST_SUITE_P(Table, ExportInterrupted,
                         testing::Values(KindCase{"StlAscii", TOutputKind::okStlAscii},
                                         KindCase{"StlBinary", TOutputKind::okStlBinary},
                                         KindCase{"Iges", TOutputKind::okIges}),
                         [](const testing::TestParamInfo<KindCase>& info) {
                             return info.param.Name;
                         });

TEST(Export, PreviewIsNoFileKind)
{
    ScratchDir dir;
    EXPECT_THROW(ExportRelief(RandomPicture(3, 3, 1), TReliefSettings{},
                              {TOutputKind::okPreview, dir.File("x"), ""}),
                 KorvanteError);
    EXPECT_EQ(dir.Listing(), "");
}

TEST(Export, SavedKindPrefixes)
{
    EXPECT_STREQ(SavedKindPrefix(TOutputKind::okIges), "IGES ");
    EXPECT_STREQ(SavedKindPrefix(TOutputKind::okStlAscii), "STL ASCII ");
    EXPECT_STREQ(SavedKindPrefix(TOutputKind::okStlBinary), "STL Binary ");
}

}  // namespace
}  // namespace korvante
