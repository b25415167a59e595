// "3D preview": a new preview window filled by one pass, shown while the
// main window waits.
#include <new>

#include "app/dialog_observer.h"
#include "app/form_haupt.h"
#include "app/pass_lock.h"
#include "preview/preview_command.h"

namespace korvante {

void TFormHaupt::N3DgerendertClick()
{
    if (!Picture_.Loaded() || PassRunning_)
        return;
    const TReliefSettings snapshot = ReadFromForm();
    QString error;
    {
        // The window must be created and filled on this thread, so the pass
        // runs here and lets the window work between its rows.
        TPassLock lock(*this);
        TDialogObserver observer(ProgressDialog(), Picture_.Raster.Width(), Picture_.Raster.Height());
        try {
            RunPreviewPass(this, Picture_, snapshot, &observer);
        } catch (const std::bad_alloc&) {
            error = tr("The picture is too large for a 3D preview with the memory available.");
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!error.isEmpty())
        ShowError(error);
}

}  // namespace korvante
