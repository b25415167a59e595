/*
 * Checks that buildModel picks the model kind from the settings and gives what the chosen path
 * gives. A Pieces model must stream the same pieces as a direct computeSurfaces run and refuse
 * mesh(). A Mesh model must refuse streaming, match its solid's triangle count, and match
 * countMesh's prediction; unless merged or simplified, it must also match a fresh WatertightSolid.
 * Settings with which no solid can be built are refused, as a save would refuse them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recording.h"
#include "relief/errors.h"
#include "relief/figures.h"
#include "relief/model.h"
#include "relief/settings_rules.h"
#include "relief/solid/watertight_solid.h"

using namespace korvante;
using namespace korvante::testing;

namespace {

// 31 by 24 with varied grays below 200 and a white block in the top right corner, so ignoring
// white drops some cells.
Picture hills()
{
    std::vector<std::vector<std::uint8_t>> rows(24, std::vector<std::uint8_t>(31));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            rows[y][x] = static_cast<std::uint8_t>(x > 25 && y < 5 ? 255 : (x * 7 + y * y * 3) % 200);
    return makePicture(rows);
}

// choose changes default settings; errorReached tells whether the model should report an error
// reached.
struct ModelCase {
    std::string name;
    std::function<void(ReliefSettings&)> choose;
    ModelKind kind;
    bool errorReached;
};

// Only the solid kinds that merge or simplify report an error reached; simplify without watertight
// stays as pieces.
const std::vector<ModelCase> kCases = {
    {"pieces", [](ReliefSettings&) {}, ModelKind::Pieces, false},
    {"merged pieces", [](ReliefSettings& s) { s.mergeFlatRuns = true; s.ignoreWhite = true; },
     ModelKind::Pieces, false},
    {"simplify without the solid gives pieces", [](ReliefSettings& s) { s.simplify = true; },
     ModelKind::Pieces, false},
    {"full solid", [](ReliefSettings& s) { s.watertight = true; }, ModelKind::Mesh, false},
    {"exactly merged solid", [](ReliefSettings& s) { s.watertight = true; s.mergeFlatRuns = true; },
     ModelKind::Mesh, true},
    {"simplified solid",
     [](ReliefSettings& s) { s.watertight = true; s.simplify = true; s.maxError = 0.2; s.ignoreWhite = true; },
     ModelKind::Mesh, true},
};

}  // namespace

TEST(BuildModel, TheSettingsChooseTheKindAndTheModelIsWhatThePassOrTheSolidGives)
{
    const Picture picture = hills();
    for (const ModelCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ReliefSettings settings;
        c.choose(settings);
        // The kind is predicted from the normalised settings before building, and the built model
        // must agree.
        ASSERT_EQ(modelKindOf(normaliseSettings(settings).settings), c.kind);
        const ModelBuild build = buildModel(picture, settings);
        ASSERT_FALSE(build.cancelled);
        const ReliefModel& model = *build.model;
        ASSERT_EQ(model.kind(), c.kind);
        EXPECT_EQ(model.errorReached().has_value(), c.errorReached);
        if (c.kind == ModelKind::Pieces) {
            RecordingConsumer fromModel;
            const PassResult streamed = model.streamPieces(fromModel, nullptr);
            RecordingConsumer direct;
            const PassResult pass = computeSurfaces(picture, model.settings(), direct);
            EXPECT_EQ(streamed.surfaceCount, pass.surfaceCount);
            ASSERT_EQ(fromModel.pieces.size(), direct.pieces.size());
            // A piece count before the pass is expected only when neither merging nor white
            // skipping is on, and then it equals the pass's count.
            const auto known = model.piecesBeforePass();
            if (settings.mergeFlatRuns || settings.ignoreWhite)
                EXPECT_FALSE(known.has_value());
            else
                EXPECT_EQ(known, pass.surfaceCount);
            EXPECT_THROW(model.mesh(), LogicError);
        } else {
            RecordingConsumer none;
            EXPECT_THROW(model.streamPieces(none, nullptr), LogicError);
            ASSERT_NE(model.solid(), nullptr);
            EXPECT_EQ(model.mesh().triangleCount(), model.solid()->triangleCount());
            // An unmerged, unsimplified model must keep the full grid's triangle count.
            if (!c.errorReached) {
                const WatertightSolid grid(picture, model.settings());
                EXPECT_EQ(model.mesh().triangleCount(), grid.triangleCount());
            }
            const std::optional<MeshCounts> counts = countMesh(picture, settings);
            ASSERT_TRUE(counts.has_value());
            EXPECT_EQ(counts->triangles, static_cast<std::int64_t>(model.mesh().triangleCount()));
            EXPECT_EQ(counts->vertices, static_cast<std::int64_t>(model.mesh().vertexCount()));
        }
        // For hills this is 23 rows and 23 · 30 = 690 cells, whatever the kind.
        EXPECT_EQ(model.progressRows(), picture.raster.height() - 1);
        EXPECT_EQ(model.progressCells(), model.progressRows() * (picture.raster.width() - 1));
    }
}

TEST(BuildModel, SettingsWithoutASolidAreRefusedAsASaveWouldBe)
{
    // A picture of one row has no cells, so no solid can be built.
    const Picture line = makeUniformPicture(12, 1, 40);
    ReliefSettings settings;
    settings.watertight = true;
    EXPECT_THROW(buildModel(line, settings), Error);
    ReliefSettings pieces;
    EXPECT_THROW(countMesh(line, pieces), LogicError);
}
