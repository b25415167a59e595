#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "relief/lithophane/lithophane_mesh.h"
#include "relief/lithophane/simplified_lithophane.h"
#include "relief/lithophane/thickness_field.h"
#include "relief/model.h"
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
                for (const std::optional<double> thickness : {std::optional<double>(), std::optional<double>(0.5)}) {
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

ReliefSettings settingsOf(const PlateCase& c, double maxError)
{
    ReliefSettings s;
    s.shape = ModelShape::Lithophane;
    s.dimensions.width = 30.0;
    s.lithophane.form = c.form;
    s.lithophane.pictureInside = c.inside;
    s.lithophane.arcAngle = 200.0;
    s.lithophane.frameWidth = c.frameWidth;
    s.lithophane.frameThickness = c.frameThickness;
    s.lithophane.maxError = maxError;
    return s;
}

// Black and white reach the edge, so the frame meets pixels of its own
// thickness; a smooth picture leaves the mesher much to drop.
const std::vector<std::pair<const char*, std::function<Sample(int, int)>>> kPictures = {
    {"stripes", [](int x, int y) { return static_cast<Sample>((x + 2 * y) % 3 == 0 ? 0 : (x + y) % 2 ? 255 : 100); }},
    {"smooth", [](int x, int y) { return static_cast<Sample>(std::lround(127.5 + 127.5 * std::sin(x * 0.4 + y * 0.3))); }},
    {"all black", [](int, int) { return Sample{0}; }},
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

TEST(SimplifiedLithophane, EveryShapeFrameAndBoundIsOneClosedOrientedShell)
{
    for (const PlateCase& c : plateCases())
        for (const auto& [pictureName, gray] : kPictures)
            // 600 columns cut a flat plate into tiles.
            for (const auto& [w, h] : {std::pair{13, 9}, std::pair{3, 2}, std::pair{600, 5}})
                for (const double maxError : {0.0, 0.2}) {
                    SCOPED_TRACE(c.name + " / " + pictureName + " / " + std::to_string(w) + "x" +
                                 std::to_string(h) + " / " + std::to_string(maxError));
                    const Picture picture = pictureOf(w, h, gray);
                    const SimplifiedLithophane built = buildSimplifiedLithophane(picture, settingsOf(c, maxError));
                    ASSERT_TRUE(built.mesh);
                    EXPECT_LE(built.errorReached, maxError + 1e-12);
                    const IndexedMesh& mesh = *built.mesh;
                    std::vector<MeshTriangle> mt(mesh.triangleCount());
                    mesh.triangles(0, mt.size(), mt.data());
                    std::vector<std::array<std::uint32_t, 3>> t;
                    for (const MeshTriangle& k : mt)
                        t.push_back({k.a, k.b, k.c});
                    const korvante::testing::MeshReport report =
                        korvante::testing::inspectIndexed(allPoints(mesh), t);
                    EXPECT_EQ(report.unmatchedEdges, 0u);
                    EXPECT_EQ(report.repeatedEdges, 0u);
                    EXPECT_EQ(report.degenerate, 0u);
                    EXPECT_EQ(report.sharedPositions, 0u);
                    EXPECT_EQ(report.shells, 1u);
                    EXPECT_GT(report.volume, 0.0);
                    const korvante::testing::MeshReport floats = korvante::testing::inspectMesh(mesh);
                    EXPECT_EQ(floats.sharedPositions, 0u);
                    EXPECT_EQ(floats.degenerate, 0u);
                }
}

// The mesher reads samples affine in the thickness: the linear mapping's
// are the picture's own, true light's resampled within half a step.
TEST(SimplifiedLithophane, TheThicknessFieldIsAffineInEveryPixelsThickness)
{
    const Picture picture = pictureOf(37, 11, [](int x, int y) { return static_cast<Sample>((x * 7 + y * 31) % 256); });
    for (const LightMapping light : {LightMapping::Linear, LightMapping::True}) {
        SCOPED_TRACE(light == LightMapping::Linear ? "linear" : "true");
        ReliefSettings settings = settingsOf({"flat", PlateForm::Flat, false, 0.0, std::nullopt}, 0.1);
        settings.lithophane.light = light;
        const Plate plate(picture, settings);
        const ThicknessField field = thicknessField(plate);
        const HeightRaster& raster = field.raster();
        EXPECT_EQ(&raster == &picture.raster, light == LightMapping::Linear);
        EXPECT_EQ(field.rounding == 0.0, light == LightMapping::Linear);
        EXPECT_LE(field.rounding, 2e-5);
        const double first = plate.thickness(0, 0);
        double worst = 0.0;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 37; ++x) {
                const double fromField = first + field.perStep * (double(raster.at(x, y)) - raster.at(0, 0));
                worst = std::max(worst, std::abs(fromField - plate.thickness(y, x)));
            }
        EXPECT_LE(worst, 2.0 * field.rounding + 1e-12);
        EXPECT_GT(std::abs(field.perStep), 0.0);
    }
}

// The model a save writes: the relief's simplification (as the window leaves
// it on from a relief) keeps the full grid, the plate's own largest error
// simplifies it and tells the error reached.
TEST(SimplifiedLithophane, OnlyThePlatesOwnLargestErrorSimplifiesTheModel)
{
    const Picture picture = pictureOf(40, 30, kPictures[1].second);
    const PlateCase flat{"flat", PlateForm::Flat, false, 0.0, std::nullopt};
    ReliefSettings reliefs = settingsOf(flat, 0.0);
    reliefs.lithophane.maxError.reset();
    reliefs.watertight = true;
    reliefs.simplify = true;
    reliefs.maxError = 0.2;
    const std::uint64_t full = LithophaneMesh(picture, reliefs).triangleCount();

    const ModelBuild left = buildModel(picture, reliefs);
    EXPECT_EQ(left.model->mesh().triangleCount(), full);
    EXPECT_FALSE(left.model->errorReached());

    const ModelBuild own = buildModel(picture, settingsOf(flat, 0.2));
    EXPECT_LT(own.model->mesh().triangleCount(), full / 2);
    ASSERT_TRUE(own.model->errorReached());
    EXPECT_GT(*own.model->errorReached(), 0.0);
    EXPECT_LE(*own.model->errorReached(), 0.2);
}
