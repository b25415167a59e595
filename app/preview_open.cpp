// "3D preview": a new preview window filled by one pass, shown while the
// main window waits.
#include <new>

#include "app/dialog_observer.h"
#include "app/main_window.h"
#include "app/pass_lock.h"
#include "preview/preview_command.h"

namespace korvante {

void MainWindow::showPreview()
{
    if (!document_->hasPicture() || passRunning_)
        return;
    const DocumentSnapshot taken = document_->snapshot();
    const Picture& picture = *taken.picture;
    QString error;
    {
        // The window must be created and filled on this thread, so the pass
        // runs here and lets the window work between its rows.
        PassLock lock(*this);
        DialogObserver observer(progressDialog(), picture.raster.width(), picture.raster.height());
        try {
            runPreviewPass(this, picture, taken.settings, &observer);
        } catch (const std::bad_alloc&) {
            error = tr("The picture is too large for a 3D preview with the memory available.");
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!error.isEmpty())
        showError(error);
}

}  // namespace korvante
