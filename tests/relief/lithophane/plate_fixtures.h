#pragma once
// What the lithophane mesh tests share: small pictures, the table of plate
// shapes and frames, and the check that a mesh is one closed shell.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "relief/height_raster.h"
#include "relief/indexed_mesh.h"
#include "relief/relief_settings.h"
#include "support/mesh_checks.h"

namespace korvante::test {

inline Picture pictureOf(std::int32_t w, std::int32_t h, const std::function<Sample(int, int)>& gray)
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

// Every shape, the picture outside and inside, without and with a frame,
// the frame as thick as the thickest part or each of frameThicknesses.
inline std::vector<PlateCase> plateCases(const std::vector<double>& frameThicknesses)
{
    std::vector<std::optional<double>> thicknesses{std::nullopt};
    thicknesses.insert(thicknesses.end(), frameThicknesses.begin(), frameThicknesses.end());
    std::vector<PlateCase> cases;
    const std::pair<const char*, PlateForm> forms[] = {
        {"flat", PlateForm::Flat}, {"arc", PlateForm::Arc}, {"cylinder", PlateForm::Cylinder}};
    for (const auto& [name, form] : forms)
        for (const bool inside : {false, true})
            for (const double frame : {0.0, 2.0})
                for (const std::optional<double>& thickness : thicknesses) {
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

// The settings of a case: a 30 wide plate, an arc of 200 degrees.
inline ReliefSettings plateSettings(const PlateCase& c)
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

inline std::vector<korvante::testing::Position> allPoints(const IndexedMesh& mesh)
{
    std::vector<Point3D> points(mesh.vertexCount());
    mesh.points(0, points.size(), points.data());
    std::vector<korvante::testing::Position> v;
    for (const Point3D& p : points)
        v.push_back({p.x, p.y, p.z});
    return v;
}

// One closed, consistently wound shell without degenerate triangles or
// vertices at one place, in doubles and as the files' floats hold them.
inline void expectOneClosedShell(const IndexedMesh& mesh)
{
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
    const korvante::testing::MeshReport floats = korvante::testing::inspectMesh(mesh);
    EXPECT_EQ(floats.sharedPositions, 0u);
    EXPECT_EQ(floats.degenerate, 0u);
}

}  // namespace korvante::test
