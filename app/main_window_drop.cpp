// Pictures dropped on the main window, e.g. from a file manager: opened as
// File > Open would, errors and the recent-file list included.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "app/main_window.h"

namespace korvante {
namespace {

// The first local file a drag carries; empty when it carries none (a web
// address, text).
QString droppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // During a pass the window takes nothing, as its menus do.
    if (!passRunning_ && !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QString file = droppedFile(event->mimeData());
    if (passRunning_ || file.isEmpty())
        return;
    event->acceptProposedAction();
    // Loaded after the drop has finished: the file manager waits for the
    // drop's answer and should not wait for the picture or an error box.
    QMetaObject::invokeMethod(this, [this, file] { loadPicture(file); }, Qt::QueuedConnection);
}

}  // namespace korvante
