// The watertight solid read as an indexed mesh: closed and oriented for a
// table of pictures and settings, its volume equal to the volume worked out
// from the relief's cells, and the settings that give no solid refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/mapping.h"
#include "relief/simplify/simplified_solid.h"
#include "relief/solid/watertight_solid.h"
#include "support/mesh_checks.h"

namespace korvante {
namespace {

using testing::inspectMesh;

// rows of '#' (black), '.' (white), digits 1..9 (gray 25 * digit). With more
// levels a digit d is level d * (levels - 1) / 10 + d, so no two share a low
// byte with an 8-bit gray of the same digit.
Picture pictureOf(const std::vector<std::string>& rows, std::int32_t levels = kByteLevels)
{
    Picture p;
    const auto w = static_cast<std::int32_t>(rows.front().size());
    const auto h = static_cast<std::int32_t>(rows.size());
    p.raster = HeightRaster(w, h, 0, levels);
    const auto digit = [levels](int d) {
        return static_cast<Sample>(levels == kByteLevels ? 25 * d : d * (levels - 1) / 10 + d);
    };
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const char ch = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            const Sample g = ch == '#' ? 0 : ch == '.' ? p.raster.topLevel() : digit(ch - '0');
            p.raster.set(x, y, g);
            p.minGray = std::min(p.minGray, g);
            p.maxGray = std::max(p.maxGray, g);
        }
    p.aspectRatio = double(w) / double(h);
    return p;
}

std::vector<std::string> wideRows()
{
    std::vector<std::string> rows(5, std::string(140, '5'));
    for (auto [r, c] : {std::pair{1, 62}, {2, 64}, {1, 66}, {2, 127}, {3, 137}, {1, 100}})
        rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '.';
    rows[3][20] = '#';
    return rows;
}

struct PictureCase {
    const char* name;
    std::vector<std::string> rows;
    bool ignoreWhite;
    int shellsWithoutRing;  // separate pieces, counted by hand
    int shellsWithRing;     // pieces not joined to the ring by the picture's edge
};

const std::vector<PictureCase> kPictures = {
    {"plain", {"#1234", "56789", "9.#12", "34567"}, false, 1, 1},
    {"twoByTwo", {"#5", "9."}, false, 1, 1},
    {"oneGray", {"5555", "5555", "5555"}, false, 1, 1},
    // one white pixel in the middle: a hole through the solid
    {"holed", {"12345", "23456", "345.7", "45678", "56789"}, true, 1, 1},
    // two blocks touching at pixel (2, 2); the lower one loses the cell at
    // that corner and stays a piece of its own, away from the picture's edge
    {"stencil", {"###...", "#1#...", "##2##.", "..#3#.", "..###.", "......"}, true, 2, 2},
    // wider than the 64 cells the solid scans at once, with holes on both
    // sides of such a boundary and near the far edge; the three holes around
    // column 64 cut cells (0, 63) and (0, 64) loose, held only by the ring
    {"wide", wideRows(), true, 2, 1},
};

struct SettingsCase {
    const char* name;
    bool closedBox;
    bool embossed;
    bool darkIsHigh;
    double border;
    LengthUnit unit;
};

const std::vector<SettingsCase> kSettings = {
    {"boxOn", true, false, true, 3.0, LengthUnit::Millimetre},
    {"boxOff", false, false, true, 3.0, LengthUnit::Millimetre},
    {"embossed", true, true, true, 2.0, LengthUnit::Millimetre},
    {"darkLow", true, false, false, 3.0, LengthUnit::Millimetre},
    {"border0", true, false, true, 0.0, LengthUnit::Millimetre},
    {"inch", true, false, true, 1.5, LengthUnit::Inch},
    {"embossedBoxOff", false, true, false, 2.0, LengthUnit::Millimetre},
};

ReliefSettings settingsOf(const SettingsCase& s, bool ignoreWhite)
{
    ReliefSettings r;
    r.closedBox = s.closedBox;
    r.embossed = s.embossed;
    r.darkIsHigh = s.darkIsHigh;
    r.dimensions.borderWidth = s.border;
    r.dimensions.width = 40.0;
    r.dimensions.reliefDepth = 3.0;
    r.dimensions.boxDepth = 5.0;
    r.unit = s.unit;
    r.ignoreWhite = ignoreWhite;
    r.watertight = true;
    return r;
}

double expectedVolume(const Picture& p, const ReliefSettings& s, const SolidRegion& region)
{
    return testing::expectedSolidVolume(
        p, s, [&region](int r, int c) { return region.cellPresent(r, c); });
}

TEST(WatertightSolid, EveryPictureAndSettingGivesAClosedSolidOfTheExpectedVolume)
{
    for (const PictureCase& pc : kPictures)
        for (const SettingsCase& sc : kSettings) {
            SCOPED_TRACE(std::string(pc.name) + " / " + sc.name);
            const Picture picture = pictureOf(pc.rows);
            const ReliefSettings settings = settingsOf(sc, pc.ignoreWhite);
            const WatertightSolid solid(picture, settings);
            const auto report = inspectMesh(solid);
            EXPECT_GT(report.triangles, 0u);
            EXPECT_EQ(report.unmatchedEdges, 0u);
            EXPECT_EQ(report.repeatedEdges, 0u);
            EXPECT_EQ(report.degenerate, 0u);
            EXPECT_EQ(report.sharedPositions, 0u);
            const bool ring = sc.closedBox && sc.border > 0.0;
            EXPECT_EQ(report.shells, static_cast<std::uint64_t>(ring ? pc.shellsWithRing : pc.shellsWithoutRing));
            const double expected = expectedVolume(picture, settings, solid.region());
            EXPECT_NEAR(report.volume, expected, 1e-4 * expected);

            // The same volume from the doubles the writers print.
            std::vector<std::array<Point3D, 3>> corners(report.triangles);
            solid.trianglePoints(0, corners.size(), corners.data());
            double exact = 0.0;
            for (const auto& [a, b, c] : corners)
                exact += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) +
                          a.z * (b.x * c.y - b.y * c.x)) / 6.0;
            EXPECT_NEAR(exact, expected, 1e-9 * expected);
        }
}

// With 16-bit samples the solid closes alike, its top at the heights of the
// samples themselves: white (the top level) is the hole with ignoreWhite.
TEST(WatertightSolid, SixteenBitPicturesCloseWithTheirOwnVolume)
{
    for (const std::int32_t levels : {1024, 65536})
        for (const PictureCase& pc : kPictures)
            for (const SettingsCase& sc : kSettings) {
                SCOPED_TRACE(std::to_string(levels) + " levels / " + pc.name + " / " + sc.name);
                const Picture picture = pictureOf(pc.rows, levels);
                const ReliefSettings settings = settingsOf(sc, pc.ignoreWhite);
                const WatertightSolid solid(picture, settings);
                const auto report = inspectMesh(solid);
                EXPECT_GT(report.triangles, 0u);
                EXPECT_EQ(report.unmatchedEdges, 0u);
                EXPECT_EQ(report.repeatedEdges, 0u);
                EXPECT_EQ(report.degenerate, 0u);
                const bool ring = sc.closedBox && sc.border > 0.0;
                EXPECT_EQ(report.shells, static_cast<std::uint64_t>(ring ? pc.shellsWithRing : pc.shellsWithoutRing));
                const double expected = expectedVolume(picture, settings, solid.region());
                EXPECT_NEAR(report.volume, expected, 1e-4 * expected);
            }
}

// The simplified solid of these settings, checked to be closed: every edge
// twice in opposite directions, no triangle of zero area, no two vertices at
// one position.
testing::MeshReport closedSimplifiedSolid(const Picture& picture, ReliefSettings settings,
                                          double bound, std::uint64_t* topTriangles = nullptr)
{
    settings.simplify = true;
    settings.maxError = bound;
    const SolidBuild build = buildSolid(picture, settings);
    if (!build.solid) {
        ADD_FAILURE() << "no solid";
        return {};
    }
    const auto report = inspectMesh(*build.solid);
    EXPECT_EQ(report.unmatchedEdges, 0u);
    EXPECT_EQ(report.repeatedEdges, 0u);
    EXPECT_EQ(report.degenerate, 0u);
    EXPECT_EQ(report.sharedPositions, 0u);
    EXPECT_LE(build.errorReached, bound + 1e-12);
    if (topTriangles)
        *topTriangles = build.solid->topTriangleCount();
    return report;
}

// The same with 16-bit samples: the top's error is counted in levels of the
// picture, not of a byte.
TEST(WatertightSolid, SimplifiedSixteenBitTopsClose)
{
    for (const PictureCase& pc : kPictures)
        for (const SettingsCase& sc : kSettings)
            for (const double bound : {0.0, 0.1}) {
                SCOPED_TRACE(std::string(pc.name) + " / " + sc.name + " / " + std::to_string(bound));
                const auto report = closedSimplifiedSolid(pictureOf(pc.rows, 65536),
                                                          settingsOf(sc, pc.ignoreWhite), bound);
                const bool ring = sc.closedBox && sc.border > 0.0;
                EXPECT_EQ(report.shells,
                          static_cast<std::uint64_t>(ring ? pc.shellsWithRing : pc.shellsWithoutRing));
                EXPECT_GT(report.volume, 0.0);
            }
}

// A simplified top leaves out edge pixels along straight runs; the walls,
// steps and ring must still close on it for every picture and setting.
TEST(WatertightSolid, SimplifiedTopsCloseWithEveryPictureAndSetting)
{
    for (const PictureCase& pc : kPictures)
        for (const SettingsCase& sc : kSettings)
            for (const double bound : {0.0, 0.1, 3.0}) {
                SCOPED_TRACE(std::string(pc.name) + " / " + sc.name + " / " + std::to_string(bound));
                const auto report =
                    closedSimplifiedSolid(pictureOf(pc.rows), settingsOf(sc, pc.ignoreWhite), bound);
                const bool ring = sc.closedBox && sc.border > 0.0;
                EXPECT_EQ(report.shells,
                          static_cast<std::uint64_t>(ring ? pc.shellsWithRing : pc.shellsWithoutRing));
                EXPECT_GT(report.volume, 0.0);
            }
}

// Planes at bound 0: the top is exact, so the solid has the full grid's
// volume, while its border collapses to the corners. Beside a ring, border
// lines at the ring's height keep their pixels (the ring's own vertices
// would lie on a long edge there); a frame at that height still closes.
TEST(WatertightSolid, PlanesCollapseTheirBorderToTheCorners)
{
    const std::vector<std::string> plate(6, std::string(9, '4'));
    const std::vector<std::string> ramp(6, "123456789");
    std::vector<std::string> frame(7, std::string(10, '#'));
    for (int r = 2; r < 5; ++r)
        for (int c = 2; c < 8; ++c)
            frame[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '3';
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        bool exactVolume;  // a single plane: any triangulation has the grid's volume
    };
    const std::vector<Case> cases = {{"plate", plate, true}, {"ramp", ramp, true}, {"frame", frame, false}};
    for (const Case& c : cases)
        for (const SettingsCase& sc : kSettings) {
            SCOPED_TRACE(std::string(c.name) + " / " + sc.name);
            const Picture picture = pictureOf(c.rows);
            const ReliefSettings settings = settingsOf(sc, false);
            const WatertightSolid full(picture, settings);
            std::uint64_t top = 0;
            const auto report = closedSimplifiedSolid(picture, settings, 0.0, &top);
            EXPECT_LT(report.triangles, full.triangleCount());
            const double volume = inspectMesh(full).volume;
            if (!c.exactVolume)
                continue;
            EXPECT_NEAR(report.volume, volume, 1e-6 * volume);
            // Beside a ring a border line at the ring's height keeps its pixels.
            const bool ring = sc.closedBox && sc.border > 0.0;
            if (ring) {
                EXPECT_LT(top, full.topTriangleCount() / 2);
            } else {
                EXPECT_EQ(top, 2u);
            }
        }
}

TEST(WatertightSolid, TheTopIsTheStandardReliefWithItsCornersAndDiagonal)
{
    const Picture picture = pictureOf({"#1234", "56789", "9.#12"});
    ReliefSettings settings;
    settings.watertight = true;
    const WatertightSolid solid(picture, settings);
    // 4 x 2 cells: the first eight pairs are the cells row by row, P1 P3 P4
    // then P1 P4 P2, at the pass's own coordinates.
    std::vector<std::array<Point3D, 3>> top(16);
    solid.trianglePoints(0, top.size(), top.data());
    const std::int32_t w = 5, h = 3;
    for (std::int32_t r = 0; r < 2; ++r)
        for (std::int32_t c = 0; c < 4; ++c) {
            auto at = [&](std::int32_t rr, std::int32_t cc) {
                return Point3D{columnToX(cc, w, settings.dimensions.width),
                               rowToY(rr, h, settings.dimensions.width, picture.aspectRatio),
                               sampleToZ(picture.raster.at(cc, rr), picture.minGray, picture.maxGray, true,
                                       settings.dimensions.reliefDepth)};
            };
            const std::array<Point3D, 6> expected{at(r, c), at(r + 1, c), at(r + 1, c + 1),
                                                  at(r, c), at(r + 1, c + 1), at(r, c + 1)};
            const std::size_t k = static_cast<std::size_t>(2 * (r * 4 + c));
            for (std::size_t i = 0; i < 6; ++i) {
                const Point3D& got = top[k + i / 3][i % 3];
                EXPECT_EQ(got.x, expected[i].x);
                EXPECT_EQ(got.y, expected[i].y);
                EXPECT_EQ(got.z, expected[i].z);
            }
        }
}

TEST(WatertightSolid, RangesReadInPiecesEqualTheWhole)
{
    const Picture picture = pictureOf({"###...", "#1#...", "##2##.", "..#3#.", "..###.", "......"});
    ReliefSettings settings;
    settings.ignoreWhite = true;
    settings.embossed = true;
    const WatertightSolid solid(picture, settings);
    std::vector<MeshTriangle> whole(solid.triangleCount());
    solid.triangles(0, whole.size(), whole.data());
    std::vector<MeshVertex> vertices(solid.vertexCount());
    solid.vertices(0, vertices.size(), vertices.data());
    for (std::size_t step : {1u, 7u, 13u}) {
        for (std::size_t first = 0; first < whole.size(); first += step) {
            const std::size_t n = std::min(step, whole.size() - first);
            std::vector<MeshTriangle> part(n);
            solid.triangles(first, n, part.data());
            std::vector<std::array<Point3D, 3>> points(n);
            solid.trianglePoints(first, n, points.data());
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(part[i].a, whole[first + i].a);
                EXPECT_EQ(part[i].b, whole[first + i].b);
                EXPECT_EQ(part[i].c, whole[first + i].c);
                EXPECT_EQ(vertices[part[i].a].z, static_cast<float>(points[i][0].z));
                EXPECT_EQ(vertices[part[i].c].x, static_cast<float>(points[i][2].x));
            }
        }
        for (std::size_t first = 0; first < vertices.size(); first += step) {
            const std::size_t n = std::min(step, vertices.size() - first);
            std::vector<MeshVertex> part(n);
            solid.vertices(first, n, part.data());
            for (std::size_t i = 0; i < n; ++i)
                EXPECT_EQ(part[i].y, vertices[first + i].y);
        }
    }
}

TEST(WatertightSolid, SettingsWithoutASolidAreRefusedNamingWhatToChange)
{
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        void (*change)(ReliefSettings&);
        const char* words;
    };
    const std::vector<Case> cases = {
        {"one pixel high", {"#1234"}, [](ReliefSettings&) {}, "one pixel wide or high"},
        {"one pixel wide", {"#", "1", "2"}, [](ReliefSettings&) {}, "one pixel wide or high"},
        {"total depth equals depth", {"#1", "23"},
         [](ReliefSettings& s) { s.dimensions.boxDepth = s.dimensions.reliefDepth; },
         "raise the total depth"},
        {"merged flat runs", {"#1", "23"}, [](ReliefSettings& s) { s.mergeFlatRuns = true; },
         "optimisation"},
        {"all white without ring", {"..", ".."},
         [](ReliefSettings& s) {
             s.ignoreWhite = true;
             s.closedBox = false;
         },
         "white"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReliefSettings settings;
        c.change(settings);
        const Picture picture = pictureOf(c.rows);
        try {
            WatertightSolid solid(picture, settings);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_NE(e.problem().find(c.words), std::string::npos) << e.problem();
        }
    }
}

TEST(WatertightSolid, AllWhiteWithARingIsTheRingAlone)
{
    const Picture picture = pictureOf({"...", "...", "..."});
    ReliefSettings settings;
    settings.ignoreWhite = true;
    const WatertightSolid solid(picture, settings);
    const auto report = inspectMesh(solid);
    EXPECT_EQ(report.unmatchedEdges, 0u);
    EXPECT_EQ(report.shells, 1u);
    EXPECT_NEAR(report.volume, expectedVolume(picture, settings, solid.region()), 1e-6);
}

}  // namespace
}  // namespace korvante
