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
    if (!document_->hasPicture() || passRunning_ || !preparedForPass())
        return;
    const DocumentSnapshot snapshot = document_->snapshot();
    QString error;
    {
        PassLock lock(*this);
        try {
            PreviewCommand(this, passRunner(), progressDialog()).run(snapshot);
        } catch (...) {
            error = failureText(std::current_exception(), QString(),
                                tr("The picture is too large for a 3D preview with the memory available."));
        }
    }
    if (!error.isEmpty())
        showError(error);
}

}  // namespace korvante
