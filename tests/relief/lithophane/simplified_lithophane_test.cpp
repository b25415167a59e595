#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "relief/lithophane/lithophane_mesh.h"
#include "relief/lithophane/simplified_lithophane.h"
#include "relief/lithophane/thickness_field.h"
#include "relief/model.h"
#include "plate_fixtures.h"
#include "support/mesh_checks.h"

using namespace korvante;
using test::expectOneClosedShell;
using test::PlateCase;
using test::pictureOf;

namespace {

std::vector<PlateCase> plateCases() { return test::plateCases({0.5}); }

ReliefSettings settingsOf(const PlateCase& c, double maxError)
{
    ReliefSettings s = test::plateSettings(c);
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
                    expectOneClosedShell(*built.mesh);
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
