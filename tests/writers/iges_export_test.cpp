// The IGES branch of a save: a relief pass streamed into an IGES file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/mapping.h"
#include "writers/iges/iges_document.h"
#include "writers/iges/iges_export.h"
#include "writers/iges/iges_limits.h"
#include "writers/iges/iges_pass.h"
#include "writers/safe_file.h"
#include "iges_check.h"
#include "iges_picture.h"
#include "support/temp_dir.h"

namespace korvante {
namespace {

// The IGES writer on the pieces of picture under settings.
PassResult writeIgesOf(std::ostream& out, const Picture& picture, const ReliefSettings& settings,
                       const std::string& sourceName, const std::string& outputPath,
                       PassObserver* observer, const IgesOptions& options)
{
    // Takes the decimals, unit and names from the settings, and hands the pieces of the relief
    // model to the IGES writer under the given options.
    const WriteOptions write{settings.dimensions.decimals, settings.unit, sourceName, outputPath};
    return writeIgesWithOptions(out, ReliefModel::pieces(picture, settings), write, observer, options);
}

IgesOptions fixedDate(std::int64_t limit = kIgesMaxSectionLines)
{
    IgesOptions o;
    // A stamp different from the other file's fixedDate, but fixed in the same way, so that
    // outputs can be compared byte for byte.
    o.dateStamp = [] { return std::string("20240229.235959"); };
    o.maxSectionLines = limit;
    return o;
}

// bumpy, with white patches and flat runs, so every switch has work to do.
Picture bumpy()
{
    // 13 × 9 pixels: the top-left 3 × 2 block is white (255) and row 4 is flat at 90. Elsewhere
    // the value is taken mod 250, so it stays at most 249 and no other pixel is white.
    return iges_test::makePicture(13, 9, [](int x, int y) -> std::uint8_t {
        if (x < 3 && y < 2)
            return 255;
        if (y == 4)
            return 90;
        return static_cast<std::uint8_t>((x * 37 + y * 101) % 250);
    });
}

struct SettingsCase {
    const char* name;
    void (*change)(ReliefSettings&);
};

// Each case changes one or two settings from the defaults. "white left out" also turns on merging.
const SettingsCase kSettingsCases[] = {
    {"defaults", [](ReliefSettings&) {}},
    {"no box", [](ReliefSettings& s) { s.closedBox = false; }},
    {"embossed", [](ReliefSettings& s) { s.embossed = true; }},
    {"optimised", [](ReliefSettings& s) { s.mergeFlatRuns = true; }},
    {"white left out", [](ReliefSettings& s) { s.ignoreWhite = true; s.mergeFlatRuns = true; }},
    {"no border", [](ReliefSettings& s) { s.dimensions.borderWidth = 0.0; }},
    {"0 decimals", [](ReliefSettings& s) { s.dimensions.decimals = 0; }},
    {"9 decimals, inch", [](ReliefSettings& s) { s.dimensions.decimals = 9; s.unit = LengthUnit::Inch; }},
    {"wide", [](ReliefSettings& s) { s.dimensions.width = 2500.0; s.dimensions.reliefDepth = 123.0; }},
};

TEST(IgesExport, EveryPassGivesASoundFileWithOnePatchPerSurface)
{
    const Picture picture = bumpy();
    for (const SettingsCase& c : kSettingsCases) {
        SCOPED_TRACE(c.name);
        ReliefSettings settings;
        c.change(settings);

        std::ostringstream out;
        const PassResult result = writeIgesOf(out, picture, settings, picture.fileName,
                                                        "/out/relief.igs", nullptr, fixedDate());
        ASSERT_FALSE(result.cancelled);
        iges_check::IgesFile f;
        ASSERT_TRUE(iges_check::readIges(out.str(), f));
        // The reader must find one patch for each surface that the pass reports.
        EXPECT_EQ(static_cast<std::int64_t>(f.patches.size()), result.surfaceCount);
        EXPECT_EQ(f.global[2], picture.fileName);
        EXPECT_EQ(f.global[3], "/out/relief.igs");
        EXPECT_EQ(f.global[13], std::to_string(igesUnitCode(settings.unit)));

        // The control points are the pass's corners, in record order, to
        // within half a unit of the last decimal written.
        iges_test::QuadRecorder recorder;
        computeSurfaces(picture, settings, recorder);
        ASSERT_EQ(recorder.quads.size(), f.patches.size());
        // Half a unit of the last written decimal, e.g. 0.00005 for four decimals, widened by a
        // factor of 1 + 1e-9 to allow for floating-point slack in the reading.
        const double tolerance = 0.5 * std::pow(10.0, -settings.dimensions.decimals) * (1 + 1e-9);
        for (std::size_t i = 0; i < f.patches.size(); ++i) {
            const Quad3D& q = recorder.quads[i];
            const double expected[12] = {q.p1.x, q.p1.y, q.p1.z, q.p2.x, q.p2.y, q.p2.z,
                                         q.p3.x, q.p3.y, q.p3.z, q.p4.x, q.p4.y, q.p4.z};
            for (int k = 0; k < 12; ++k)
                ASSERT_NEAR(f.patches[i].coordinates[k], expected[k], tolerance)
                    << "patch " << i << " value " << k;
        }
        // A zero never carries a minus sign.
        const std::string zero = settings.dimensions.decimals ? "-0." + std::string(settings.dimensions.decimals, '0') + "D0"
                                                        : std::string("-0D0");
        EXPECT_EQ(out.str().find("," + zero), std::string::npos);
    }
}

// Also for a picture of several thousand surfaces, whose lines are made in
// many batches on two threads, and in a save's file, where the parameter
// lines go straight to their place when the surfaces are counted beforehand.
TEST(IgesExport, ReusedCoordinatesGiveTheBytesOfThePlainPath)
{
    const test::TempDir dir;
    const Picture small = bumpy();
    const Picture large = iges_test::makePicture(71, 41, [](int x, int y) -> std::uint8_t {
        return static_cast<std::uint8_t>((x * x * 7 + y * 29) % 256);
    });
    for (const SettingsCase& c : kSettingsCases) {
      for (const Picture* p : {&small, &large}) {
        const Picture& picture = *p;
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(picture.raster.width()));
        ReliefSettings settings;
        c.change(settings);
        std::ostringstream fast;
        // The writer's path must give the same bytes as a plain IgesDocument fed the recorded
        // quads one by one. The comparison uses == inside EXPECT_TRUE, so a mismatch does not
        // print whole files.
        writeIgesOf(fast, picture, settings, "src.bmp", "out.igs", nullptr, fixedDate());

        iges_test::QuadRecorder recorder;
        computeSurfaces(picture, settings, recorder);
        std::ostringstream plain;
        IgesDocument doc(plain, fixedDate());
        doc.igesBegin("src.bmp", "out.igs", igesUnitCode(settings.unit));
        for (const Quad3D& q : recorder.quads)
            doc.igesAddSurface(q, settings.dimensions.decimals);
        doc.igesFinish();
        EXPECT_TRUE(fast.str() == plain.str());
        // More than 10 surfaces, so that both pictures really exercise the multi-surface path.
        EXPECT_GT(doc.surfaceCount(), 10);

        // The same must hold in a file saved through writeFileAtomically, read back in binary mode
        // so the CRLF line ends stay unchanged.
        ASSERT_TRUE(writeFileAtomically(dir / "saved.igs", [&](std::ostream& out) {
            writeIgesOf(out, picture, settings, "src.bmp", "out.igs", nullptr, fixedDate());
            return true;
        }));
        std::ifstream saved(dir / "saved.igs", std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(saved), {}) == plain.str());
      }
    }
}

// 4 x 4 pixels, no box: nine surfaces, all coordinates below 10, so four
// parameter lines each.
Picture small()
{
    return iges_test::makePicture(4, 4, [](int x, int y) {
        return static_cast<std::uint8_t>(x * 60 + y * 7);
    });
}

// Width 5 keeps every coordinate below 10, so each surface takes the minimum of four P lines.
ReliefSettings smallSettings(bool optimise)
{
    ReliefSettings s;
    s.closedBox = false;
    s.mergeFlatRuns = optimise;
    s.dimensions.width = 5.0;
    return s;
}

TEST(IgesExport, AReliefThatJustFitsIsWritten)
{
    ASSERT_EQ(igesMinLinesPerSurface(4), 4);
    for (bool optimise : {false, true}) {
        std::ostringstream out;
        const PassResult r = writeIgesOf(out, small(), smallSettings(optimise), "a.bmp",
                                                   "a.igs", nullptr, fixedDate(36));
        ASSERT_EQ(r.surfaceCount, 9);
        iges_check::IgesFile f;
        ASSERT_TRUE(iges_check::readIges(out.str(), f));
        EXPECT_EQ(f.counts[3], 36);
    }
}

class CountingObserver : public PassObserver {
public:
    // Returning false once rows reaches stopAfter cancels the pass. passEnded is counted, so tests
    // can see whether the pass ran to its end.
    bool rowFinished(const RowProgress&) override { return ++rows < stopAfter; }
    void passEnded() override { ++ended; }
    int rows = 0, ended = 0, stopAfter = 1000;
};

TEST(IgesExport, OneLineTooManyFailsBeforeOrDuringThePass)
{
    // Without merging the count is known and the save fails before the pass;
    // with merging (here nothing merges) it fails when the counter would pass.
    for (bool optimise : {false, true}) {
        SCOPED_TRACE(optimise);
        std::ostringstream out;
        CountingObserver observer;
        try {
            writeIgesOf(out, small(), smallSettings(optimise), "a.bmp", "/x/a.igs",
                                 &observer, fixedDate(35));
            ADD_FAILURE() << "no error";
        } catch (const FormatLimitError& e) {
            EXPECT_NE(std::string(e.what()).find("/x/a.igs"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("too many surfaces for IGES"), std::string::npos);
        }
        // A limit of 35 is one line short. Without merging, the save fails before the pass, so
        // passEnded is never called and nothing is written. With merging, the pass runs and ends
        // once.
        EXPECT_EQ(observer.ended, optimise ? 1 : 0);
        if (!optimise) {
            EXPECT_TRUE(out.str().empty());
        }
    }
}

TEST(IgesExport, ACancelledPassLeavesTheFileUnfinished)
{
    std::ostringstream out;
    CountingObserver observer;
    // rowFinished returns false at the second row. The cancelled result must then come without a
    // terminate line.
    observer.stopAfter = 2;
    const PassResult r = writeIgesOf(out, bumpy(), ReliefSettings{}, "a.bmp", "a.igs",
                                               &observer, fixedDate());
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(out.str().find("T      1"), std::string::npos);
}

TEST(IgesExport, LimitEstimateForTheWindow)
{
    const struct {
        int decimals;
        double maxCoordinate;
        int lines;
    } cases[] = {{4, 10.0, 4}, {0, 10.0, 3}, {9, 10.0, 5}, {4, 10000.0, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(igesLinesPerSurface(c.decimals, c.maxCoordinate), c.lines)
            << c.decimals << " / " << c.maxCoordinate;
        EXPECT_EQ(igesMaxSurfaces(c.decimals, c.maxCoordinate), 9'999'999 / c.lines);
    }
    // The one-argument estimate for four decimals must lie between these two bounds.
    EXPECT_LE(1579LL * 1579 + 13, igesMaxSurfaces(4));
    EXPECT_GT(2'500'000, igesMaxSurfaces(4));
}

}  // namespace
}  // namespace korvante
