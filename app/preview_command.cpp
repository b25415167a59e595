#include "app/preview_command.h"

#include <algorithm>
#include <array>
#include <memory>

#include <QSettings>

#include "app/settings_keys.h"
#include "app/settings_values.h"
#include "dialogs/pass_runner.h"
#include "preview/preview_view.h"
#include "relief/simplify/simplified_solid.h"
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

// The watertight solid in the preview: the pass's relief pieces over the
// solid's cells, then its walls, ring and bottom in place of the box faces.
class SolidPreviewFill : public QuadConsumer {
public:
    SolidPreviewFill(PreviewScene& scene, const WatertightSolid& solid) : scene_(scene), solid_(solid) {}

    void beginPass(const ReliefGrid& grid) override { scene_.beginPass(grid); }
    void addSurface(const Quad3D&) override {}
    void addReliefPiece(const Quad3D& q, const PieceRef& ref) override
    {
        if (solid_.region().cellPresent(ref.r, ref.c0))
            scene_.addReliefPiece(q, ref);
    }

    void addSides() { addTriangles(solid_.topTriangleCount()); }

    // The solid's triangles from first on as pieces: a simplified top has no
    // grid cells to draw from the pass.
    void addTriangles(std::uint64_t from)
    {
        constexpr std::size_t kChunk = 4096;
        std::array<Point3D, 3> corners[kChunk];
        const std::uint64_t end = solid_.triangleCount();
        for (std::uint64_t first = from; first < end;) {
            const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, end - first));
            solid_.trianglePoints(first, n, corners);
            // A triangle a b c as a piece whose outline P2 P4 P3 P1 runs b a c c,
            // the turning sense of the relief's pieces.
            for (std::size_t i = 0; i < n; ++i) {
                const auto& [a, b, c] = corners[i];
                scene_.addSurface(Quad3D{c, b, c, a});
            }
            first += n;
        }
    }

private:
    PreviewScene& scene_;
    const WatertightSolid& solid_;
};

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
            if (!snapshot.settings.watertight)
                return computeSurfaces(*snapshot.picture, snapshot.settings, *scene, &observer);
            // The simplified (or exactly merged) solid as the save writes it,
            // so the bound can be judged before saving.
            if (simplifiesTop(snapshot.settings)) {
                const SolidBuild build = buildSolid(*snapshot.picture, snapshot.settings, &observer);
                if (build.cancelled)
                    return PassResult{0, true, std::nullopt};
                SolidPreviewFill fill(*scene, *build.solid);
                fill.addTriangles(0);
                return PassResult{static_cast<std::int64_t>(build.solid->triangleCount()), false,
                                  build.errorReached};
            }
            const WatertightSolid solid(*snapshot.picture, snapshot.settings);
            SolidPreviewFill fill(*scene, solid);
            const PassResult pass = computeSurfaces(*snapshot.picture, snapshot.settings, fill, &observer);
            if (!pass.cancelled)
                fill.addSides();
            return pass;
        },
        dialog_, snapshot.picture->raster.width(), snapshot.picture->raster.height());
    if (!run.pass.cancelled) {
        run.window = PreviewWindow::open(std::move(*scene), mainWindow_, storedModes());
        QObject::connect(run.window, &PreviewWindow::modesChanged, run.window, &storeModes);
    }
    return run;
}

}  // namespace korvante
