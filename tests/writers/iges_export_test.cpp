// The IGES branch of a save: a relief pass streamed into an IGES file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/mapping.h"
#include "writers/iges/iges_document.h"
#include "writers/iges/iges_export.h"
#include "writers/iges/iges_limits.h"
#include "writers/iges/iges_pass.h"
#include "iges_check.h"
#include "iges_picture.h"

namespace korvante {
namespace {

TIgesOptions FixedDate(std::int64_t limit = kIgesMaxSectionLines)
{
    TIgesOptions o;
    o.DateStamp = [] { return std::string("20240229.235959"); };
    o.MaxSectionLines = limit;
    return o;
}

// Bumpy, with white patches and flat runs, so every switch has work to do.
TPicture Bumpy()
{
    return iges_test::MakePicture(13, 9, [](int x, int y) -> std::uint8_t {
        if (x < 3 && y < 2)
            return 255;
        if (y == 4)
            return 90;
        return static_cast<std::uint8_t>((x * 37 + y * 101) % 250);
    });
}

struct SettingsCase {
    const char* name;
    void (*change)(TReliefSettings&);
};

const SettingsCase kSettingsCases[] = {
    {"defaults", [](TReliefSettings&) {}},
    {"no box", [](TReliefSettings& s) { s.Wuerfel = false; }},
    {"embossed", [](TReliefSettings& s) { s.Erhaben = true; }},
    {"optimised", [](TReliefSettings& s) { s.Optimieren = true; }},
    {"white left out", [](TReliefSettings& s) { s.Transparent = true; s.Optimieren = true; }},
    {"no border", [](TReliefSettings& s) { s.Werte.Rand = 0.0; }},
    {"0 decimals", [](TReliefSettings& s) { s.Werte.Stellen = 0; }},
    {"9 decimals, inch", [](TReliefSettings& s) { s.Werte.Stellen = 9; s.UnitIndex = 1; }},
    {"wide", [](TReliefSettings& s) { s.Werte.Breite = 2500.0; s.Werte.Tiefe = 123.0; }},
};

TEST(IgesExport, EveryPassGivesASoundFileWithOnePatchPerSurface)
{
    const TPicture picture = Bumpy();
    for (const SettingsCase& c : kSettingsCases) {
        SCOPED_TRACE(c.name);
        TReliefSettings settings;
        c.change(settings);

        std::ostringstream out;
        const TPassResult result = WriteIgesWithOptions(out, picture, settings, picture.FileName,
                                                        "/out/relief.igs", nullptr, FixedDate());
        ASSERT_FALSE(result.Cancelled);
        iges_check::TIgesFile f;
        ASSERT_TRUE(iges_check::ReadIges(out.str(), f));
        EXPECT_EQ(static_cast<std::int64_t>(f.Patches.size()), result.SurfaceCount);
        EXPECT_EQ(f.Global[2], picture.FileName);
        EXPECT_EQ(f.Global[3], "/out/relief.igs");
        EXPECT_EQ(f.Global[13], std::to_string(IgesUnitCode(settings.UnitIndex)));

        // The control points are the pass's corners, in record order, to
        // within half a unit of the last decimal written.
        iges_test::QuadRecorder recorder;
        ComputeSurfaces(picture, settings, recorder);
        ASSERT_EQ(recorder.Quads.size(), f.Patches.size());
        const double tolerance = 0.5 * std::pow(10.0, -settings.Werte.Stellen) * (1 + 1e-9);
        for (std::size_t i = 0; i < f.Patches.size(); ++i) {
            const TQuad3D& q = recorder.Quads[i];
            const double expected[12] = {q.P1.X, q.P1.Y, q.P1.Z, q.P2.X, q.P2.Y, q.P2.Z,
                                         q.P3.X, q.P3.Y, q.P3.Z, q.P4.X, q.P4.Y, q.P4.Z};
            for (int k = 0; k < 12; ++k)
                ASSERT_NEAR(f.Patches[i].Coordinates[k], expected[k], tolerance)
                    << "patch " << i << " value " << k;
        }
        // A zero never carries a minus sign.
        const std::string zero = settings.Werte.Stellen ? "-0." + std::string(settings.Werte.Stellen, '0') + "D0"
                                                        : std::string("-0D0");
        EXPECT_EQ(out.str().find("," + zero), std::string::npos);
    }
}

TEST(IgesExport, ReusedCoordinatesGiveTheBytesOfThePlainPath)
{
    const TPicture picture = Bumpy();
    for (const SettingsCase& c : kSettingsCases) {
        SCOPED_TRACE(c.name);
        TReliefSettings settings;
        c.change(settings);
        std::ostringstream fast;
        WriteIgesWithOptions(fast, picture, settings, "src.bmp", "out.igs", nullptr, FixedDate());

        iges_test::QuadRecorder recorder;
        ComputeSurfaces(picture, settings, recorder);
        std::ostringstream plain;
        IgesDocument doc(plain, FixedDate());
        doc.IgesBegin("src.bmp", "out.igs", IgesUnitCode(settings.UnitIndex));
        for (const TQuad3D& q : recorder.Quads)
            doc.IgesAddSurface(q, settings.Werte.Stellen);
        doc.IgesFinish();
        EXPECT_TRUE(fast.str() == plain.str());
    }
}

// 4 x 4 pixels, no box: nine surfaces, all coordinates below 10, so four
// parameter lines each.
TPicture Small()
{
    return iges_test::MakePicture(4, 4, [](int x, int y) {
        return static_cast<std::uint8_t>(x * 60 + y * 7);
    });
}

TReliefSettings SmallSettings(bool optimise)
{
    TReliefSettings s;
    s.Wuerfel = false;
    s.Optimieren = optimise;
    s.Werte.Breite = 5.0;
    return s;
}

TEST(IgesExport, AReliefThatJustFitsIsWritten)
{
    ASSERT_EQ(IgesMinLinesPerSurface(4), 4);
    for (bool optimise : {false, true}) {
        std::ostringstream out;
        const TPassResult r = WriteIgesWithOptions(out, Small(), SmallSettings(optimise), "a.bmp",
                                                   "a.igs", nullptr, FixedDate(36));
        ASSERT_EQ(r.SurfaceCount, 9);
        iges_check::TIgesFile f;
        ASSERT_TRUE(iges_check::ReadIges(out.str(), f));
        EXPECT_EQ(f.Counts[3], 36);
    }
}

class CountingObserver : public PassObserver {
public:
    bool RowFinished(const TRowProgress&) override { return ++rows < stopAfter; }
    void PassEnded() override { ++ended; }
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
            WriteIgesWithOptions(out, Small(), SmallSettings(optimise), "a.bmp", "/x/a.igs",
                                 &observer, FixedDate(35));
            ADD_FAILURE() << "no error";
        } catch (const FormatLimitError& e) {
            EXPECT_NE(std::string(e.what()).find("/x/a.igs"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("too many surfaces for IGES"), std::string::npos);
        }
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
    observer.stopAfter = 2;
    const TPassResult r = WriteIgesWithOptions(out, Bumpy(), TReliefSettings{}, "a.bmp", "a.igs",
                                               &observer, FixedDate());
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(out.str().find("T      1"), std::string::npos);
}

TEST(IgesExport, LimitEstimateForTheWindow)
{
    const struct {
        int stellen;
        double maxCoordinate;
        int lines;
    } cases[] = {{4, 10.0, 4}, {0, 10.0, 3}, {9, 10.0, 5}, {4, 10000.0, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(IgesLinesPerSurface(c.stellen, c.maxCoordinate), c.lines)
            << c.stellen << " / " << c.maxCoordinate;
        EXPECT_EQ(IgesMaxSurfaces(c.stellen, c.maxCoordinate), 9'999'999 / c.lines);
    }
    EXPECT_TRUE(IgesFits(1579LL * 1579 + 13, 4));
    EXPECT_FALSE(IgesFits(2'500'000, 4));
}

}  // namespace
}  // namespace korvante
