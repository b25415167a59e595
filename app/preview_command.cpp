#include "app/preview_command.h"

#include <memory>

#include <QSettings>

#include "app/settings_keys.h"
#include "app/settings_values.h"
#include "dialogs/pass_runner.h"
#include "preview/preview_view.h"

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

PreviewRun PreviewCommand::run(const DocumentSnapshot& snapshot)
{
    // Before the pass, so that a machine without openGL is not kept waiting
    // for a relief it cannot show.
    requireOpenGL();
    auto scene = std::make_shared<PreviewScene>();
    PreviewRun run;
    run.pass = runner_.run(
        [snapshot, scene](PassObserver& observer) {
            return computeSurfaces(*snapshot.picture, snapshot.settings, *scene, &observer);
        },
        dialog_, snapshot.picture->raster.width(), snapshot.picture->raster.height());
    if (!run.pass.cancelled) {
        run.window = PreviewWindow::open(std::move(*scene), mainWindow_, storedModes());
        QObject::connect(run.window, &PreviewWindow::modesChanged, run.window, &storeModes);
    }
    return run;
}

}  // namespace korvante
