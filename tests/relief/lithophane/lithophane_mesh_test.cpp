#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/lithophane/lithophane_mesh.h"
#include "support/mesh_checks.h"

using namespace korvante;

namespace {

Picture pictureOf(std::int32_t w, std::int32_t h, const std::function<Sample(int, int)>& gray)
{
    Picture p;
    p.raster = HeightRaster(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.raster.set(x, y, gray(x, y));
    p.aspectRatio = static_cast<double>(w) / h;
    return p;
}

struct PlateCase {
    std::string name;
    PlateForm form;
    bool inside;
    double frameWidth;
    std::optional<double> frameThickness;
};

std::vector<PlateCase> plateCases()
{
    std::vector<PlateCase> cases;
    const std::pair<const char*, PlateForm> forms[] = {
        {"flat", PlateForm::Flat}, {"arc", PlateForm::Arc}, {"cylinder", PlateForm::Cylinder}};
    for (const auto& [name, form] : forms)
        for (const bool inside : {false, true})
            for (const double frame : {0.0, 2.0})
                for (const std::optional<double> thickness : {std::optional<double>(), std::optional<double>(0.5),
                                                              std::optional<double>(0.8)}) {
                    if (form == PlateForm::Flat && inside)
                        continue;
                    if (frame == 0.0 && thickness)
                        continue;
                    cases.push_back({std::string(name) + (inside ? " inside" : "") + " frame " +
                                         std::to_string(frame) + " at " +
                                         (thickness ? std::to_string(*thickness) : "thickest"),
                                     form, inside, frame, thickness});
                }
    return cases;
}

ReliefSettings settingsOf(const PlateCase& c)
{
    ReliefSettings s;
    s.shape = ModelShape::Lithophane;
    s.dimensions.width = 30.0;
    s.lithophane.form = c.form;
    s.lithophane.pictureInside = c.inside;
    s.lithophane.arcAngle = 200.0;
    s.lithophane.frameWidth = c.frameWidth;
    s.lithophane.frameThickness = c.frameThickness;
    return s;
}

// Black and white reach the edge, so the frame meets pixels of its own
// thickness at both of its heights.
const std::vector<std::pair<const char*, std::function<Sample(int, int)>>> kPictures = {
    {"stripes", [](int x, int y) { return static_cast<Sample>((x + 2 * y) % 3 == 0 ? 0 : (x + y) % 2 ? 255 : 100); }},
    {"all black", [](int, int) { return Sample{0}; }},
    {"all white", [](int, int) { return Sample{255}; }},
};

std::vector<korvante::testing::Position> allPoints(const IndexedMesh& mesh)
{
    std::vector<Point3D> points(mesh.vertexCount());
    mesh.points(0, points.size(), points.data());
    std::vector<korvante::testing::Position> v;
    for (const Point3D& p : points)
        v.push_back({p.x, p.y, p.z});
    return v;
}

}  // namespace

TEST(LithophaneMesh, EveryShapeAndFrameIsOneClosedOrientedShell)
{
    for (const PlateCase& c : plateCases())
        for (const auto& [pictureName, gray] : kPictures)
            for (const auto& [w, h] : {std::pair{5, 4}, std::pair{3, 2}}) {
                SCOPED_TRACE(c.name + " / " + pictureName + " / " + std::to_string(w) + "x" + std::to_string(h));
                const Picture picture = pictureOf(w, h, gray);
                const LithophaneMesh mesh(picture, settingsOf(c));
                std::vector<MeshTriangle> mt(mesh.triangleCount());
                mesh.triangles(0, mt.size(), mt.data());
                std::vector<std::array<std::uint32_t, 3>> t;
                for (const MeshTriangle& k : mt)
                    t.push_back({k.a, k.b, k.c});
                const korvante::testing::MeshReport report = korvante::testing::inspectIndexed(allPoints(mesh), t);
                EXPECT_EQ(report.unmatchedEdges, 0u);
                EXPECT_EQ(report.repeatedEdges, 0u);
                EXPECT_EQ(report.degenerate, 0u);
                EXPECT_EQ(report.sharedPositions, 0u);
                EXPECT_EQ(report.shells, 1u);
                EXPECT_GT(report.volume, 0.0);
                // As floats, as the files hold them, still apart and closed.
                const korvante::testing::MeshReport floats = korvante::testing::inspectMesh(mesh);
                EXPECT_EQ(floats.sharedPositions, 0u);
                EXPECT_EQ(floats.degenerate, 0u);
            }
}

TEST(LithophaneMesh, TrianglePointsAreTheCornersOfTheTriangles)
{
    for (const PlateCase& c : plateCases()) {
        SCOPED_TRACE(c.name);
        const Picture picture = pictureOf(5, 4, kPictures[0].second);
        const LithophaneMesh mesh(picture, settingsOf(c));
        const std::vector<korvante::testing::Position> v = allPoints(mesh);
        std::vector<MeshTriangle> mt(mesh.triangleCount());
        mesh.triangles(0, mt.size(), mt.data());
        // Read from an offset, as a writer's thread does.
        const std::uint64_t first = 3;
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

TEST(LithophaneMesh, ThePictureKeepsItsWidthAlongTheBentBack)
{
    // The back lies on the circle nearest the axis with the picture
    // outside and farthest with it inside; the angle between the first and
    // last pixel column (every column of a cylinder) times its radius is
    // the width.
    for (const PlateCase& c : plateCases()) {
        if (c.form == PlateForm::Flat)
            continue;
        SCOPED_TRACE(c.name);
        const int w = 6;
        const Picture picture = pictureOf(w, 3, kPictures[0].second);
        const LithophaneMesh mesh(picture, settingsOf(c));
        double back = c.inside ? 0.0 : 1e9;
        for (const korvante::testing::Position& p : allPoints(mesh))
            back = c.inside ? std::max(back, std::hypot(p[0], p[1])) : std::min(back, std::hypot(p[0], p[1]));
        std::vector<Point3D> row(static_cast<std::size_t>(w));
        mesh.points(0, row.size(), row.data());
        double angle = 0.0;
        const int steps = c.form == PlateForm::Cylinder ? w : w - 1;
        for (int i = 0; i < steps; ++i) {
            const Point3D& a = row[static_cast<std::size_t>(i)];
            const Point3D& b = row[static_cast<std::size_t>((i + 1) % w)];
            angle += std::acos((a.x * b.x + a.y * b.y) / (std::hypot(a.x, a.y) * std::hypot(b.x, b.y)));
        }
        EXPECT_NEAR(angle * back, 30.0, 1e-9);
    }
}

TEST(LithophaneMesh, PicturesThatMakeNoPlateAreRefused)
{
    PlateCase flat{"flat", PlateForm::Flat, false, 0.0, std::nullopt};
    PlateCase cylinder{"cylinder", PlateForm::Cylinder, false, 0.0, std::nullopt};
    auto refusal = [](const Picture& p, const ReliefSettings& s) {
        try {
            LithophaneMesh mesh(p, s);
        } catch (const Error& e) {
            return e.problemId();
        }
        return ProblemId::OpenGlUnavailable;  // none
    };
    EXPECT_EQ(refusal(pictureOf(1, 5, kPictures[0].second), settingsOf(flat)), ProblemId::LithophanePictureTooSmall);
    EXPECT_EQ(refusal(pictureOf(5, 1, kPictures[0].second), settingsOf(flat)), ProblemId::LithophanePictureTooSmall);
    EXPECT_EQ(refusal(pictureOf(2, 5, kPictures[0].second), settingsOf(cylinder)),
              ProblemId::LithophanePictureTooSmall);
    ReliefSettings tight = settingsOf({"arc", PlateForm::Arc, true, 0.0, std::nullopt});
    tight.lithophane.arcAngle = 359.0;
    tight.dimensions.width = 10.0;  // a radius of 1.6 round a plate 3 thick
    EXPECT_EQ(refusal(pictureOf(5, 4, kPictures[0].second), tight), ProblemId::LithophaneRadiusTooSmall);
    tight.lithophane.pictureInside = false;
    EXPECT_EQ(refusal(pictureOf(5, 4, kPictures[0].second), tight), ProblemId::OpenGlUnavailable);
}
