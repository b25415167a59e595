// Our IGES files read by OpenCASCADE: every entity a B-spline surface patch
// whose control points are the relief's corners, and valid faces.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
#include <Geom_BSplineSurface.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_BSplineSurface.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "relief/mapping.h"
#include "relief/pass.h"
#include "writers/iges/iges_export.h"
#include "iges_check.h"
#include "iges_picture.h"
#include "support/temp_dir.h"

namespace korvante {
namespace {

// One scenario: a file name and a change to default settings. Comma and semicolon are IGES's
// default parameter and record delimiters, so a name that holds them tests that the global section
// quotes it whole.
struct ReaderCase {
    const char* name;
    const char* fileName;  // names with delimiters must reach the reader whole
    void (*change)(ReliefSettings&);
};

// Between them the cases cover merging flat runs, leaving white out, inches at 2 decimals,
// embossing, 9 decimals and a width of 1234.5.
const ReaderCase kCases[] = {
    {"defaults", "relief.igs", [](ReliefSettings&) {}},
    {"optimised, white left out, inch", "mountain, lake; winter.igs",
     [](ReliefSettings& s) {
         s.mergeFlatRuns = true;
         s.ignoreWhite = true;
         s.unit = LengthUnit::Inch;
         s.dimensions.decimals = 2;
     }},
    {"embossed, 9 decimals, wide", "wide.igs",
     [](ReliefSettings& s) {
         s.embossed = true;
         s.dimensions.decimals = 9;
         s.dimensions.width = 1234.5;
     }},
};

// The fixed seed 7 makes the random grays repeat from run to run. A white block (x 16..22, y 0..3,
// 28 pixels) and a row of gray 40 at y 9 give the white and flat-run options pixels to act on.
Picture testPicture()
{
    std::mt19937 rng(7);
    return iges_test::makePicture(23, 17, [&rng](int x, int y) -> std::uint8_t {
        // The block lies in rows 0 to 3, so it never overlaps the gray row.
        if (x > 15 && y < 4)
            return 255;
        if (y == 9)
            return 40;
        return static_cast<std::uint8_t>(rng() % 256);
    });
}

// Members are initialised in declaration order, so temp_ exists before dir_ copies its path.
class IgesReadByOpenCascade : public ::testing::Test {
protected:
    test::TempDir temp_;
    const std::filesystem::path dir_{temp_.path()};
};

TEST_F(IgesReadByOpenCascade, EveryPatchIsABSplineSurfaceThroughTheReliefCorners)
{
    const Picture picture = testPicture();
    for (const ReaderCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ReliefSettings settings;
        c.change(settings);
        const std::string path = (dir_ / c.fileName).string();
        PassResult result;
        {
            std::ofstream out(path, std::ios::binary);
            result = writeIges(out, ReliefModel::pieces(picture, settings),
                               {settings.dimensions.decimals, settings.unit, picture.fileName, path},
                               nullptr);
            ASSERT_TRUE(out.good());
        }
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        iges_check::IgesFile file;
        // The file must first pass the test's own IGES parser before OpenCASCADE reads it.
        ASSERT_TRUE(iges_check::readIges(bytes, file));

        iges_test::QuadRecorder recorder;
        // The same patches are replayed into a recorder. Its quads are matched to the entities by
        // position, so both must come in the same order.
        computeSurfaces(picture, settings, recorder);
        ASSERT_EQ(static_cast<std::int64_t>(recorder.quads.size()), result.surfaceCount);

        IGESControl_Reader reader;
        ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
        const Handle(IGESData_IGESModel) model = reader.IGESModel();
        ASSERT_EQ(model->NbEntities(), result.surfaceCount);
        // The file name is compared as written, delimiters included.
        EXPECT_EQ(model->GlobalSection().FileName()->ToCString(), path);
        EXPECT_EQ(model->GlobalSection().UnitFlag(), igesUnitCode(settings.unit));

        // Half a unit in the last written decimal, e.g. 0.005 at 2 decimals. It is widened by a
        // relative 1e-9 to absorb floating error in the comparison.
        const double tolerance = 0.5 * std::pow(10.0, -settings.dimensions.decimals) * (1 + 1e-9);
        for (int i = 1; i <= model->NbEntities(); ++i) {
            const auto patch = Handle(IGESGeom_BSplineSurface)::DownCast(model->Entity(i));
            ASSERT_FALSE(patch.IsNull()) << "entity " << i << " is not a B-spline surface";
            // An upper index of 1 in both directions means 2 x 2 poles: one bilinear patch.
            ASSERT_EQ(patch->UpperIndexU(), 1);
            ASSERT_EQ(patch->UpperIndexV(), 1);
            EXPECT_TRUE(patch->IsPolynomial());
            const Quad3D& q = recorder.quads[static_cast<std::size_t>(i - 1)];
            const Point3D* corners[4] = {&q.p1, &q.p2, &q.p3, &q.p4};
            for (int k = 0; k < 4; ++k) {
                // k = 0, 1, 2, 3 reads poles (0,0), (1,0), (0,1), (1,1), matched with p1 to p4 in
                // that order.
                const gp_Pnt p = patch->Pole(k % 2, k / 2);
                ASSERT_NEAR(p.X(), corners[k]->x, tolerance) << "entity " << i << " corner " << k;
                ASSERT_NEAR(p.Y(), corners[k]->y, tolerance) << "entity " << i << " corner " << k;
                ASSERT_NEAR(p.Z(), corners[k]->z, tolerance) << "entity " << i << " corner " << k;
            }
        }

        // Transferred into shapes, every patch is one valid face on a
        // B-spline surface.
        reader.TransferRoots();
        const TopoDS_Shape shape = reader.OneShape();
        ASSERT_FALSE(shape.IsNull());
        EXPECT_TRUE(BRepCheck_Analyzer(shape).IsValid());
        std::int64_t faces = 0;
        // Every face counted must lie on a B-spline surface, and the count must match one face per
        // entity.
        for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next()) {
            const auto surface = Handle(Geom_BSplineSurface)::DownCast(
                BRep_Tool::Surface(TopoDS::Face(e.Current())));
            EXPECT_FALSE(surface.IsNull());
            ++faces;
        }
        EXPECT_EQ(faces, result.surfaceCount);
    }
}

}  // namespace
}  // namespace korvante
