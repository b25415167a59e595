// Every writer of meshes takes any IndexedMesh, not only the watertight solid
// it was first made for: a new shape needs a model builder and no writer
// change.
#include <gtest/gtest.h>

#include <array>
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

// A 3 × 3 picture of one gray (100), with its statistics set by hand to match that single level;
// it only satisfies the ReliefModel constructor, and the writers get their geometry from the mesh
// passed beside it.
Picture smallPicture()
{
    Picture p;
    p.raster = HeightRaster(3, 3, 100);
    p.minGray = p.maxGray = 100;
    p.grayLevelCount = 1;
    return p;
}

// Wraps a ready mesh in a model with watertight settings and std::nullopt as the last argument;
// the first test asserts that such a model's solid() is null, so a writer can only reach the
// geometry through mesh().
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
    // The volume and the triangle count are read before grid is moved into the model, because the
    // pointer is empty after the move.
    const double volume = grid->prismVolume();
    const std::uint64_t triangles = grid->triangleCount();
    const ReliefModel model = meshModel(picture, std::move(grid));
    ASSERT_EQ(model.solid(), nullptr);
    // Formats whose holds lacks ModelKind::Mesh are skipped; each remaining format writes its own
    // file, named from its first extension.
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
        // The tolerance is relative, one thousandth of the prism volume, which leaves room for the
        // float coordinates in the file against the double sum.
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
    // needed is the fewest decimals at which no two vertices print alike; bounding it to 3..9
    // keeps needed - 1 a setting that is still worth trying.
    const int needed = stlAsciiDecimalsNeeded(model.mesh());
    ASSERT_GE(needed, 3);
    ASSERT_LE(needed, 9);
    const OutputFormat& ascii = outputFormat(FormatId::StlAscii);
    const std::string path = dir / "mesh.stl";
    std::ofstream out(path, std::ios::binary);
    // The same stream is reused: the refused call must throw FormatLimitError, and the call with
    // exactly needed decimals must then succeed.
    EXPECT_THROW(ascii.write(out, model, WriteOptions{needed - 1, LengthUnit::Millimetre, "", path}, nullptr),
                 FormatLimitError);
    EXPECT_NO_THROW(ascii.write(out, model, WriteOptions{needed, LengthUnit::Millimetre, "", path}, nullptr));
}

// A tetrahedron with a fifth vertex beside its apex: 1.249 and 1.251 round
// apart to two significant digits (1.2 and 1.3) but alike to three (1.25),
// so more decimals can join what fewer kept apart.
class NearPair : public IndexedMesh {
public:
    // points() hands out the exact doubles, while vertices() narrows them to float; both read the
    // same constant tables.
    std::uint64_t vertexCount() const override { return kVertices.size(); }
    std::uint64_t triangleCount() const override { return kTriangles.size(); }
    void vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const override
    {
        for (std::size_t i = 0; i < count; ++i) {
            const Point3D& p = kVertices[first + i];
            out[i] = {float(p.x), float(p.y), float(p.z)};
        }
    }
    void points(std::uint64_t first, std::size_t count, Point3D* out) const override
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = kVertices[first + i];
    }
    void triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const override
    {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = kTriangles[first + i];
    }

private:
    // Four faces of the tetrahedron over vertices 0 to 3, plus a fifth triangle {1, 4, 3} that
    // uses the near neighbour, vertex 4.
    static constexpr std::array<Point3D, 5> kVertices{
        {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {1.249, 1, 3}, {1.251, 1, 3}}};
    static constexpr std::array<MeshTriangle, 5> kTriangles{{{0, 2, 1}, {0, 1, 3}, {1, 2, 3}, {2, 0, 3}, {1, 4, 3}}};
};

TEST(AnyMesh, StlAsciiChecksTheDecimalsItWritesWith)
{
    const test::TempDir dir;
    const Picture picture = smallPicture();
    const ReliefModel model = meshModel(picture, std::make_unique<NearPair>());
    // Two significant digits (decimals 0 to 2) keep the pair apart; three join it.
    EXPECT_EQ(stlAsciiDecimalsNeeded(model.mesh()), 0);
    const OutputFormat& ascii = outputFormat(FormatId::StlAscii);
    const std::string path = dir / "mesh.stl";
    // 2 and 4 decimals must write and 3 must be refused, so the check has to run at the decimals
    // asked for and not only compare against the minimum.
    for (const auto& [decimals, refused] : {std::pair{2, false}, std::pair{3, true}, std::pair{4, false}}) {
        SCOPED_TRACE(decimals);
        std::ofstream out(path, std::ios::binary);
        if (refused) {
            try {
                ascii.write(out, model, WriteOptions{decimals, LengthUnit::Millimetre, "", path}, nullptr);
                ADD_FAILURE() << "written";
            } catch (const FormatLimitError& e) {
                // The fewest above that keep them apart.
                EXPECT_NE(std::string(e.what()).find(" 4 "), std::string::npos) << e.what();
            }
        } else {
            EXPECT_NO_THROW(ascii.write(out, model, WriteOptions{decimals, LengthUnit::Millimetre, "", path}, nullptr));
        }
    }
}

}  // namespace
}  // namespace korvante
