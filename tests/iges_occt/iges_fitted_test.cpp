// The fitted top written as IGES, read by OpenCASCADE: one B-spline surface
// with the poles the fit found, within the tolerance of every pixel centre's
// height at its position, followed by the box's faces.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_BSplineSurface.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "iges_picture.h"
#include "relief/mapping.h"
#include "relief/pass.h"
#include "support/temp_dir.h"
#include "writers/iges/iges_fitted.h"

namespace korvante {
namespace {

// One scenario for the fitted export: the gray of the picture at each column and row, the largest
// height error the fit may leave, and a change applied to default settings before exporting.
struct FittedCase {
    const char* name;
    std::function<std::uint8_t(int, int)> gray;
    double tolerance;
    void (*change)(ReliefSettings&);
};

// The cases pair a linear ramp, smooth hills and a single step at column 13 with a box or none,
// millimetres or inches, and engraved or embossed settings. The ramp peaks at 10 + 6·26 + 3·18 =
// 220 in the far corner of the 27 x 19 picture, so no gray wraps past a byte.
const FittedCase kCases[] = {
    {"ramp, box", [](int x, int y) { return static_cast<std::uint8_t>(10 + 6 * x + 3 * y); }, 0.01,
     [](ReliefSettings&) {}},
    {"hills, no box, inch", [](int x, int y) {
         // Before rounding the values run from 127.5 - 120 = 7.5 to 247.5, so the cast always
         // stays inside a byte.
         return static_cast<std::uint8_t>(std::lround(127.5 + 120 * std::sin(x * 0.3) * std::cos(y * 0.25)));
     },
     0.02,
     [](ReliefSettings& s) {
         s.closedBox = false;
         s.unit = LengthUnit::Inch;
         // Six decimals make the rounding allowance added to the tolerance at the end half a
         // millionth of an inch.
         s.dimensions.decimals = 6;
     }},
    {"step, embossed", [](int x, int) { return static_cast<std::uint8_t>(x < 13 ? 40 : 220); }, 0.05,
     [](ReliefSettings& s) { s.embossed = true; }},
};

// For each case the export's own report is checked first, then the entities OpenCASCADE reads from
// the file, then the transferred shape sampled at every pixel centre.
TEST(FittedIgesReadByOpenCascade, OneSurfaceWithinTheToleranceOfEveryPixelThenTheBox)
{
    // One folder serves every case, and each case overwrites the same fitted.igs.
    const test::TempDir dir;
    for (const FittedCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const Picture picture = iges_test::makePicture(27, 19, c.gray);
        ReliefSettings settings;
        c.change(settings);
        const std::string path = dir / "fitted.igs";
        const FittedIgesResult result =
            exportFittedIges(picture, settings, c.tolerance, {FormatId::Iges, path, "/pictures/p.png"});
        // An ASSERT failing inside the loop returns from the whole test, so the cases after it are
        // not run.
        ASSERT_FALSE(result.cancelled);
        EXPECT_LE(result.errorReached, c.tolerance);
        // The count is the one fitted top plus whatever boxFaceCount gives for these settings.
        EXPECT_EQ(result.surfaces, 1 + boxFaceCount(settings, picture));

        IGESControl_Reader reader;
        ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
        const Handle(IGESData_IGESModel) model = reader.IGESModel();
        // The file holds exactly the reported surfaces. The model numbers its entities from 1, and
        // the first is expected to be the top.
        ASSERT_EQ(model->NbEntities(), result.surfaces);
        const auto top = Handle(IGESGeom_BSplineSurface)::DownCast(model->Entity(1));
        ASSERT_FALSE(top.IsNull());
        // UpperIndexU is the last pole index counted from 0, so adding 1 gives the number of
        // poles.
        EXPECT_EQ(top->UpperIndexU() + 1, result.polesU);
        EXPECT_EQ(top->UpperIndexV() + 1, result.polesV);
        EXPECT_TRUE(top->IsPolynomial());

        reader.TransferRoots();
        const TopoDS_Shape shape = reader.OneShape();
        ASSERT_FALSE(shape.IsNull());
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        TopExp_Explorer faces(shape, TopAbs_FACE);
        ASSERT_TRUE(faces.More());
        // The first face the explorer meets is taken as the top, which relies on the transfer
        // keeping the entity order.
        const auto surface = Handle(Geom_BSplineSurface)::DownCast(BRep_Tool::Surface(TopoDS::Face(faces.Current())));
        ASSERT_FALSE(surface.IsNull());

        // The surface's parameters are the pixel's column and row; there it
        // lies over the pixel centre, within the tolerance and the rounding
        // of its poles of the pixel's height.
        const double rounding = 0.5 * std::pow(10.0, -settings.dimensions.decimals);
        // The transfer brings inches into OpenCASCADE's millimetres.
        const double scale = settings.unit == LengthUnit::Inch ? 25.4 : 1.0;
        // Dark-high or light-high is worked out from the same picture and settings the export
        // used, so the expected heights match its direction.
        const bool lowHigh = lowLevelsHigh(picture, settings);
        const std::int32_t w = picture.raster.width();
        const std::int32_t h = picture.raster.height();
        double largest = 0.0;
        for (std::int32_t r = 0; r < h; ++r)
            for (std::int32_t col = 0; col < w; ++col) {
                // Dividing by the scale brings the point back into the unit of the settings.
                const gp_XYZ p = surface->Value(col, r).XYZ() / scale;
                ASSERT_NEAR(p.X(), columnToX(col, w, settings.dimensions.width), 2 * rounding + 1e-6);
                ASSERT_NEAR(p.Y(), rowToY(r, h, settings.dimensions.width, picture.aspectRatio),
                            2 * rounding + 1e-6);
                const double z = sampleToZ(picture.raster.at(col, r), picture.minGray, picture.maxGray, lowHigh,
                                           settings.dimensions.reliefDepth);
                // The worst Z deviation is collected over all 27 · 19 = 513 pixel centres and
                // checked once, after the loops.
                largest = std::max(largest, std::abs(p.Z() - z));
            }
        // Z may be off by the fit tolerance plus one rounding of the poles, e.g. 0.02 + 0.0000005
        // in the inch case.
        EXPECT_LE(largest, c.tolerance + rounding + 1e-9);
    }
}

}  // namespace
}  // namespace korvante
