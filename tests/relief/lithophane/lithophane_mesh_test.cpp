/*
 * Checks that LithophaneMesh turns a picture and its settings into a sound solid. For every plate
 * form, frame and test picture, the mesh must be one closed, consistently wound shell. The corners
 * that trianglePoints returns must match the points its triangles index, and a bent plate's back
 * must keep the 30 wide picture's width as arc length. Pictures or radii that cannot make a plate
 * must throw Error with a given ProblemId. Extras such as rounded corners, a band, a stand and a
 * hanger either join the shell or are left out when the plate cannot hold them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "relief/errors.h"
#include "relief/lithophane/lithophane_mesh.h"
#include "plate_fixtures.h"
#include "support/mesh_checks.h"

using namespace korvante;
using test::allPoints;
using test::expectOneClosedShell;
using test::PlateCase;
using test::pictureOf;

namespace {

std::vector<PlateCase> plateCases() { return test::plateCases({0.5, 0.8}); }

ReliefSettings settingsOf(const PlateCase& c) { return test::plateSettings(c); }

// Black and white reach the edge, so the frame meets pixels of its own
// thickness at both of its heights.
const std::vector<std::pair<const char*, std::function<Sample(int, int)>>> kPictures = {
    {"stripes", [](int x, int y) { return static_cast<Sample>((x + 2 * y) % 3 == 0 ? 0 : (x + y) % 2 ? 255 : 100); }},
    {"all black", [](int, int) { return Sample{0}; }},
    {"all white", [](int, int) { return Sample{255}; }},
};

}  // namespace

TEST(LithophaneMesh, EveryShapeAndFrameIsOneClosedOrientedShell)
{
    // 3x2 sits just above the sizes the refusal test rejects: one row, one column, or two columns
    // on a cylinder.
    for (const PlateCase& c : plateCases())
        for (const auto& [pictureName, gray] : kPictures)
            for (const auto& [w, h] : {std::pair{5, 4}, std::pair{3, 2}}) {
                // Names the failing combination, since one test body covers every form, picture
                // and size.
                SCOPED_TRACE(c.name + " / " + pictureName + " / " + std::to_string(w) + "x" + std::to_string(h));
                const Picture picture = pictureOf(w, h, gray);
                const LithophaneMesh mesh(picture, settingsOf(c));
                expectOneClosedShell(mesh);
            }
}

TEST(LithophaneMesh, TrianglePointsAreTheCornersOfTheTriangles)
{
    // Corners are read from triangle 3 on and compared exactly, not within a tolerance, with the
    // points that triangles() indexes.
    for (const PlateCase& c : plateCases()) {
        SCOPED_TRACE(c.name);
        const Picture picture = pictureOf(5, 4, kPictures[0].second);
        const LithophaneMesh mesh(picture, settingsOf(c));
        const std::vector<korvante::testing::Position> v = allPoints(mesh);
        std::vector<MeshTriangle> mt(mesh.triangleCount());
        mesh.triangles(0, mt.size(), mt.data());
        // Read from an offset, as a writer's thread does.
        const std::uint64_t first = 3;
        // mt.size() - first needs at least 3 triangles, which any closed shell has; corners[i]
        // belongs to triangle first + i.
        std::vector<std::array<Point3D, 3>> corners(mt.size() - first);
        mesh.trianglePoints(first, corners.size(), corners.data());
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const MeshTriangle& k = mt[first + i];
            const std::uint32_t ids[3] = {k.a, k.b, k.c};
            for (int j = 0; j < 3; ++j) {
                const korvante::testing::Position& p = v[ids[j]];
                EXPECT_EQ(corners[i][static_cast<std::size_t>(j)].x, p[0]);
                EXPECT_EQ(corners[i][static_cast<std::size_t>(j)].y, p[1]);
                EXPECT_EQ(corners[i][static_cast<std::size_t>(j)].z, p[2]);
            }
        }
    }
}

// Sums the angles between neighbouring columns of the first row and multiplies by the back's
// radius from the Z axis.
TEST(LithophaneMesh, ThePictureKeepsItsWidthAlongTheBentBack)
{
    // The back lies on the circle nearest the axis with the picture
    // outside and farthest with it inside; the angle between the first and
    // last pixel column (every column of a cylinder) times its radius is
    // the width.
    for (const PlateCase& c : plateCases()) {
        // A flat plate has no angle to measure.
        if (c.form == PlateForm::Flat)
            continue;
        SCOPED_TRACE(c.name);
        const int w = 6;
        const Picture picture = pictureOf(w, 3, kPictures[0].second);
        const LithophaneMesh mesh(picture, settingsOf(c));
        // The search starts at 0 for a maximum (picture inside) or at 1e9 for a minimum (picture
        // outside).
        double back = c.inside ? 0.0 : 1e9;
        for (const korvante::testing::Position& p : allPoints(mesh))
            back = c.inside ? std::max(back, std::hypot(p[0], p[1])) : std::min(back, std::hypot(p[0], p[1]));
        std::vector<Point3D> row(static_cast<std::size_t>(w));
        // The first w points are taken as one pixel row, one point per column.
        mesh.points(0, row.size(), row.data());
        double angle = 0.0;
        // A cylinder closes on itself, so it takes w steps and the last wraps to column 0 through
        // (i + 1) % w; an arc has w - 1 gaps. For a cylinder the angles sum to 2π, so back = 30 /
        // 2π ≈ 4.77.
        const int steps = c.form == PlateForm::Cylinder ? w : w - 1;
        for (int i = 0; i < steps; ++i) {
            const Point3D& a = row[static_cast<std::size_t>(i)];
            const Point3D& b = row[static_cast<std::size_t>((i + 1) % w)];
            // The angle between the two columns' XY directions, from their dot product over the
            // product of their lengths; Z is ignored.
            angle += std::acos((a.x * b.x + a.y * b.y) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y)));
        }
        // 30 is the plate width from plateSettings.
        EXPECT_NEAR(angle * back, 30.0, 1e-9);
    }
}

TEST(LithophaneMesh, PicturesThatMakeNoPlateAreRefused)
{
    PlateCase flat{"flat", PlateForm::Flat, false, 0.0, std::nullopt};
    PlateCase cylinder{"cylinder", PlateForm::Cylinder, false, 0.0, std::nullopt};
    // Returns the ProblemId of the Error the constructor throws; if it does not throw,
    // OpenGlUnavailable serves only as a value no refusal gives.
    auto refusal = [](const Picture& p, const ReliefSettings& s) {
        try {
            LithophaneMesh mesh(p, s);
        } catch (const Error& e) {
            return e.problemId();
        }
        return ProblemId::OpenGlUnavailable;  // none
    };
    // A flat plate needs at least two columns and two rows.
    EXPECT_EQ(refusal(pictureOf(1, 5, kPictures[0].second), settingsOf(flat)), ProblemId::LithophanePictureTooSmall);
    EXPECT_EQ(refusal(pictureOf(5, 1, kPictures[0].second), settingsOf(flat)), ProblemId::LithophanePictureTooSmall);
    // Two columns are still too few for a cylinder.
    EXPECT_EQ(refusal(pictureOf(2, 5, kPictures[0].second), settingsOf(cylinder)),
              ProblemId::LithophanePictureTooSmall);
    ReliefSettings tight = settingsOf({"arc", PlateForm::Arc, true, 0.0, std::nullopt});
    tight.lithophane.arcAngle = 359.0;
    // 10 / (359 · π / 180) ≈ 1.596, less than the plate's thickness.
    tight.dimensions.width = 10.0;  // a radius of 1.6 round a plate 3 thick
    EXPECT_EQ(refusal(pictureOf(5, 4, kPictures[0].second), tight), ProblemId::LithophaneRadiusTooSmall);
    tight.lithophane.pictureInside = false;
    // With the picture outside, the same radius and thickness build a plate, so the refusal
    // depends on which side the picture lies.
    EXPECT_EQ(refusal(pictureOf(5, 4, kPictures[0].second), tight), ProblemId::OpenGlUnavailable);
}

namespace {

// One combination of extras; a band of nullopt means none.
struct ExtrasCase {
    const char* name;
    PlateForm form;
    double frameWidth;
    std::optional<double> band;
    double cornerRadius;
    bool stand;
    bool hanger;
};

// Starts from the shared plate settings with the picture outside and the frame at the thickest
// part, then sets the width and every extra.
ReliefSettings extrasSettings(const ExtrasCase& c, double width)
{
    ReliefSettings s = settingsOf({c.name, c.form, false, c.frameWidth, std::nullopt});
    s.dimensions.width = width;
    s.lithophane.bandHeight = c.band;
    s.lithophane.cornerRadius = c.cornerRadius;
    s.lithophane.stand = c.stand;
    s.lithophane.hanger = c.hanger;
    return s;
}

// Besides single extras, includes the corner radius equal to the frame width, a radius equal to a
// lower band, and all of them together.
const ExtrasCase kExtras[] = {
    {"rounded", PlateForm::Flat, 3.0, std::nullopt, 2.0, false, false},
    {"rounded as wide as the frame", PlateForm::Flat, 3.0, std::nullopt, 3.0, false, false},
    {"rounded to a lower band", PlateForm::Flat, 3.0, 1.5, 1.5, false, false},
    {"stand under rounded corners", PlateForm::Flat, 3.0, std::nullopt, 2.0, true, false},
    {"stand without frame", PlateForm::Flat, 0.0, std::nullopt, 0.0, true, false},
    {"stand framed", PlateForm::Flat, 3.0, std::nullopt, 0.0, true, false},
    {"hanger", PlateForm::Flat, 3.0, std::nullopt, 0.0, false, true},
    {"everything", PlateForm::Flat, 3.0, 4.0, 2.5, true, true},
    {"band on a cylinder", PlateForm::Cylinder, 3.0, 6.0, 0.0, false, false},
    {"band on a cylinder without frame", PlateForm::Cylinder, 0.0, 2.0, 0.0, false, false},
    {"band on an arc", PlateForm::Arc, 2.0, 5.0, 0.0, false, false},
};

}  // namespace

// Rounded corners, the foot and the tab join the plate along its own chains:
// one closed shell, wound alike, whatever the picture and wherever its
// columns fall under the tab (every 2.5 at a width of 20 and 30: on the
// tab's middle and edges and between its points).
TEST(LithophaneMesh, EveryExtraIsOneClosedOrientedShell)
{
    // The picture sizes and widths put columns at differing places under the tab; width 8 at 4
    // columns is the narrowest plate.
    for (const ExtrasCase& c : kExtras)
        for (const auto& [pictureName, gray] : kPictures)
            for (const auto& [w, h, width] : {std::tuple{5, 4, 30.0}, std::tuple{3, 2, 30.0},
                                              std::tuple{9, 4, 20.0}, std::tuple{13, 3, 30.0},
                                              std::tuple{4, 6, 8.0}}) {
                SCOPED_TRACE(std::string(c.name) + " / " + pictureName + " / " + std::to_string(w) + "x" +
                             std::to_string(h) + " width " + std::to_string(width));
                const Picture picture = pictureOf(w, h, gray);
                const LithophaneMesh mesh(picture, extrasSettings(c, width));
                expectOneClosedShell(mesh);
            }
}

// Settings a front end should have refused make the plate without the
// extra rather than a broken one: none on a bent plate, no rounding or tab
// without a frame, a radius no larger than the frame holds.
TEST(LithophaneMesh, ExtrasThePlateCannotHoldAreLeftOut)
{
    // Expected corner radius after the plate's own checks, and whether a foot and a tab remain.
    struct Case {
        ExtrasCase extras;
        double radius;
        bool foot;
        bool tab;
    };
    // Bent plates drop every extra. Without a frame only the foot stays. A radius of 5 shrinks to
    // the frame's 3. With a band of 1, the radius shrinks to 1 and the tab stays.
    const Case cases[] = {
        {{"arc", PlateForm::Arc, 3.0, std::nullopt, 2.0, true, true}, 0.0, false, false},
        {{"cylinder", PlateForm::Cylinder, 3.0, std::nullopt, 2.0, true, true}, 0.0, false, false},
        {{"flat without frame", PlateForm::Flat, 0.0, std::nullopt, 2.0, true, true}, 0.0, true, false},
        {{"radius above the frame", PlateForm::Flat, 3.0, std::nullopt, 5.0, false, false}, 3.0, false, false},
        {{"radius above the band", PlateForm::Flat, 3.0, 1.0, 2.0, false, true}, 1.0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extras.name);
        const LithophaneMesh mesh(pictureOf(5, 4, kPictures[0].second), extrasSettings(c.extras, 30.0));
        // Compared exactly, so the plate must store the clamped value itself.
        EXPECT_EQ(mesh.plate().cornerRadius, c.radius);
        EXPECT_EQ(mesh.plate().foot.has_value(), c.foot);
        EXPECT_EQ(mesh.plate().tab.has_value(), c.tab);
    }
}
