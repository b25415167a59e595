#include "app/preview_command.h"

#include <algorithm>
#include <array>
#include <memory>

#include <QSettings>

#include "app/settings_keys.h"
#include "app/settings_values.h"
#include "dialogs/pass_runner.h"
#include "preview/preview_view.h"
#include "relief/model.h"
#include "relief/solid/watertight_solid.h"

namespace korvante {
namespace {

namespace keys = settings_keys;

// The check boxes as the user left them last time; as in a first start
// when nothing is stored.
DisplayModes storedModes()
{
    const QSettings store(keys::kOrganisation, keys::kApplication);
    const DisplayModes first;
    DisplayModes m;
    m.solid = readBool(store, keys::kPreviewSolid, first.solid);
    m.transparency = readBool(store, keys::kPreviewTransparency, first.transparency);
    m.perspective = readBool(store, keys::kPreviewPerspective, first.perspective);
    return m;
}

void storeModes(const DisplayModes& m)
{
    QSettings store(keys::kOrganisation, keys::kApplication);
    store.setValue(keys::kPreviewSolid, boolText(m.solid));
    store.setValue(keys::kPreviewTransparency, boolText(m.transparency));
    store.setValue(keys::kPreviewPerspective, boolText(m.perspective));
}

}  // namespace

namespace {

// A mesh in the preview. The watertight solid with the full grid as its top
// takes the pass's relief pieces over its cells, which the scene keeps as
// compactly as a relief's, then its walls, ring and bottom in place of the
// box faces; any other mesh gives its triangles.
class MeshPreviewFill : public QuadConsumer {
public:
    MeshPreviewFill(PreviewScene& scene, const IndexedMesh& mesh, const WatertightSolid* solid)
        : scene_(scene), mesh_(mesh), solid_(solid)
    {
    }

    void beginPass(const ReliefGrid& grid) override { scene_.beginPass(grid); }
    void addSurface(const Quad3D&) override {}
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override
    {
        if (solid_->region().cellPresent(ref.r, ref.c0))
            scene_.addReliefPiece(q, ref);
    }

    void addSides() { addTriangles(solid_->topTriangleCount()); }

    // The mesh's triangles from first on as pieces.
    void addTriangles(std::uint64_t from)
    {
        constexpr std::size_t kChunk = 4096;
        std::array<Point3D, 3> corners[kChunk];
        const std::uint64_t end = mesh_.triangleCount();
        if (from < end)
            scene_.reserveTriangles(static_cast<std::size_t>(end - from));
        for (std::uint64_t first = from; first < end;) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, end - first));
            mesh_.trianglePoints(first, n, corners);
            for (std::size_t i = 0; i < n; ++i) {
                const auto& [a, b, c] = corners[i];
                scene_.addTriangle(a, b, c);
            }
            first += n;
        }
    }

private:
    PreviewScene& scene_;
    const IndexedMesh& mesh_;
    const WatertightSolid* solid_;
};

// The scene of a model, filled on the pass runner's worker.
PassResult fillScene(PreviewScene& scene, const ReliefModel& model, PassObserver& observer)
{
    if (model.kind() == ModelKind::Pieces)
        return model.streamPieces(scene, &observer);
    const WatertightSolid* solid = model.solid();
    MeshPreviewFill fill(scene, model.mesh(), solid);
    // A simplified top (one with an error reached) has no grid cells to
    // draw from the pass.
    if (!solid || model.errorReached()) {
        fill.addTriangles(0);
        scene.prepareCoarseLevel();
        return PassResult{static_cast<std::int64_t>(model.mesh().triangleCount()), false,
                          model.errorReached()};
    }
    const PassResult pass = computeSurfaces(model.picture(), model.settings(), fill, &observer);
    if (!pass.cancelled) {
        fill.addSides();
        scene.prepareCoarseLevel();
    }
    return pass;
}

}  // namespace

PreviewRun PreviewCommand::run(const DocumentSnapshot& snapshot)
{
    // Before the pass, so that a machine without openGL is not kept waiting
    // for a relief it cannot show.
    requireOpenGL();
    auto scene = std::make_shared<PreviewScene>();
    PreviewRun run;
    run.pass = runner_.run(
        [snapshot, scene](PassObserver& observer) {
            // The model a save writes, so a simplified top's bound can be
            // judged before saving.
            const ModelBuild build = buildModel(*snapshot.picture, snapshot.settings, &observer);
            if (build.cancelled)
                return PassResult{0, true, std::nullopt};
            return fillScene(*scene, *build.model, observer);
        },
        dialog_, snapshot.picture->raster.width(), snapshot.picture->raster.height());
    if (!run.pass.cancelled) {
        run.window = PreviewWindow::open(std::move(*scene), mainWindow_, storedModes());
        QObject::connect(run.window, &PreviewWindow::modesChanged, run.window, &storeModes);
    }
    return run;
}

}  // namespace korvante
