#include "app/preview_command.h"

#include <memory>

#include "dialogs/pass_runner.h"
#include "preview/preview_view.h"

namespace korvante {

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
    if (!run.pass.cancelled)
        run.window = PreviewWindow::open(std::move(*scene), mainWindow_);
    return run;
}

}  // namespace korvante
