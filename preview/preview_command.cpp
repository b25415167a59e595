/*
 * Runs one relief pass into a new preview window's scene; unless it is cancelled, disables the
 * main window and shows the preview.
 */
#include "preview/preview_command.h"

#include <QCoreApplication>
#include <QWidget>
#include <memory>

namespace korvante {

PreviewRun runPreviewPass(QWidget* mainWindow, const Picture& picture,
                           const ReliefSettings& settings, PassObserver* observer)
{
    auto form = std::make_unique<PreviewWindow>(mainWindow);
    PreviewRun run;
    run.pass = computeSurfaces(picture, settings, form->scene(), observer);
    if (run.pass.cancelled)
        return run;

    if (mainWindow)
        mainWindow->setEnabled(false);
    QCoreApplication::processEvents();
    // If showing throws, the main window is enabled again before rethrowing, and the window is
    // freed.
    try {
        form->show();
    } catch (...) {
        if (mainWindow)
            mainWindow->setEnabled(true);
        throw;
    }
    run.window = form.release();
    return run;
}

}  // namespace korvante
