// "3D preview": a new preview window filled by one pass, shown while the
// main window waits.
#include <new>

#include "app/error_text.h"
#include "app/main_window.h"
#include "app/pass_lock.h"
#include "app/preview_command.h"

namespace korvante {

void MainWindow::showPreview()
{
    if (!document_->hasPicture() || passRunning_)
        return;
    const DocumentSnapshot snapshot = document_->snapshot();
    QString error;
    {
        PassLock lock(*this);
        try {
            PreviewCommand(this, passRunner(), progressDialog()).run(snapshot);
        } catch (const std::bad_alloc&) {
            error = tr("The picture is too large for a 3D preview with the memory available.");
        } catch (const Error& e) {
            error = errorText(e);
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        }
    }
    if (!error.isEmpty())
        showError(error);
}

}  // namespace korvante
