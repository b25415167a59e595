// Every writer of meshes takes any IndexedMesh, not only the watertight solid
// it was first made for: a new shape needs a model builder and no writer
// change.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "check/mesh_check.h"
#include "relief/errors.h"
#include "relief/model.h"
#include "support/temp_dir.h"
#include "support/test_meshes.h"
#include "writers/output_format.h"
#include "writers/stl/stl_mesh.h"

namespace korvante {
namespace {

Picture smallPicture()
{
    Picture p;
    p.raster = HeightRaster(3, 3, 100);
    p.minGray = p.maxGray = 100;
    p.grayLevelCount = 1;
    return p;
}

ReliefModel meshModel(const Picture& picture, std::unique_ptr<IndexedMesh> mesh)
{
    ReliefSettings settings;
    settings.watertight = true;
    return ReliefModel(picture, settings, std::move(mesh), std::nullopt);
}

TEST(AnyMesh, EveryFormatThatHoldsMeshesWritesAClosedMeshThatIsNoSolidOfOurs)
{
    const test::TempDir dir;
    const Picture picture = smallPicture();
    auto grid = std::make_unique<test::GridSolid>(9, 7, 0.5f);
    const double volume = grid->prismVolume();
    const std::uint64_t triangles = grid->triangleCount();
    const ReliefModel model = meshModel(picture, std::move(grid));
    ASSERT_EQ(model.solid(), nullptr);
    for (const OutputFormat& format : outputFormats()) {
        if (!holds(format.holds, ModelKind::Mesh))
            continue;
        SCOPED_TRACE(format.cliName);
        const std::string path = dir / (std::string("mesh") + format.extensions.front());
        PassResult result;
        {
            std::ofstream out(path, std::ios::binary);
            result = format.write(out, model, WriteOptions{6, LengthUnit::Millimetre, "/pictures/grid.png", path},
                                  nullptr);
        }
        EXPECT_FALSE(result.cancelled);
        EXPECT_EQ(result.surfaceCount, static_cast<std::int64_t>(triangles));
        const MeshReport report = checkMeshFile(path);
        EXPECT_EQ(report.triangles, triangles);
        EXPECT_TRUE(report.watertight);
        EXPECT_NEAR(report.volume, volume, 1e-3 * volume);
    }
}

TEST(AnyMesh, StlAsciiRefusesDecimalsThatPrintTwoVerticesAlike)
{
    const test::TempDir dir;
    const Picture picture = smallPicture();
    // Steps of 0.001 up to 0.129: with two significant digits, the fewest
    // STL ASCII writes, 0.100 and 0.101 both print as 1.0E-001.
    const ReliefModel model = meshModel(picture, std::make_unique<test::GridSolid>(130, 3, 0.001f));
    const int needed = stlAsciiDecimalsNeeded(model.mesh());
    ASSERT_GE(needed, 3);
    ASSERT_LE(needed, 9);
    const OutputFormat& ascii = outputFormat(FormatId::StlAscii);
    const std::string path = dir / "mesh.stl";
    std::ofstream out(path, std::ios::binary);
    EXPECT_THROW(ascii.write(out, model, WriteOptions{needed - 1, LengthUnit::Millimetre, "", path}, nullptr),
                 FormatLimitError);
    EXPECT_NO_THROW(ascii.write(out, model, WriteOptions{needed, LengthUnit::Millimetre, "", path}, nullptr));
}

}  // namespace
}  // namespace korvante
