#include "preview/preview_command.h"

#include <QCoreApplication>
#include <QWidget>
#include <memory>

namespace korvante {

TPreviewRun RunPreviewPass(QWidget* mainWindow, const TPicture& picture,
                           const TReliefSettings& settings, PassObserver* observer)
{
    auto form = std::make_unique<TFormOpenGL>(mainWindow);
    TPreviewRun run;
    run.Pass = ComputeSurfaces(picture, settings, form->Scene(), observer);
    if (run.Pass.Cancelled)
        return run;

    if (mainWindow)
        mainWindow->setEnabled(false);
    QCoreApplication::processEvents();
    try {
        form->show();
    } catch (...) {
        if (mainWindow)
            mainWindow->setEnabled(true);
        throw;
    }
    run.Window = form.release();
    return run;
}

}  // namespace korvante
