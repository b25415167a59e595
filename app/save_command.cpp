// "Calculate & save": the save dialog, one pass straight into the chosen
// writer with the progress dialog, and the result in the status line.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

#include "app/error_text.h"
#include "app/main_window.h"
#include "app/pass_lock.h"
#include "app/save_dialog.h"
#include "app/saved_status.h"
#include "dialogs/pass_runner.h"
#include "relief/errors.h"
#include "relief/figures.h"
#include "writers/export.h"

namespace korvante {
namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void MainWindow::calculateAndSave()
{
    if (!picture_.loaded() || passRunning_)
        return;
    const std::optional<SaveChoice> choice = runSaveDialog(
        this, proposedSaveName(saveDialogFileName_, pictureFileName_), saveDialogFilterIndex_);
    if (!choice)
        return;
    saveDialogFileName_ = choice->fileName;
    saveDialogFilterIndex_ = choice->filterIndex;
    saveRelief(choice->fileName, choice->filterIndex);
}

void MainWindow::saveRelief(const QString& fileName, int filterIndex)
{
    // Everything the pass reads is fixed here; the window stays usable
    // meanwhile but cannot change it.
    const ReliefSettings snapshot = settingsFromControls();
    ExportRequest request;
    request.format = saveFormatForFilter(filterIndex);
    request.outputPath = localPath(fileName);
    request.sourceName = localPath(QDir::cleanPath(QFileInfo(pictureFileName_).absoluteFilePath()));

    ExportResult result;
    QString error;
    try {
        PassLock lock(*this);
        const Picture& picture = picture_;
        PassRunner::run(
            [&](PassObserver& observer) {
                result = exportRelief(picture, snapshot, request, &observer);
                return PassResult{result.surfaceCount, result.cancelled};
            },
            progressDialog(), picture.raster.width(), picture.raster.height());
    } catch (const std::bad_alloc&) {
        error = tr("%1: not enough memory to save this relief").arg(fileName);
    } catch (const Error& e) {
        error = errorText(e);
    } catch (const std::exception& e) {
        error = tr("%1: %2").arg(fileName, QString::fromLocal8Bit(e.what()));
    }
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    // An aborted save left the target as it was; so does the status line.
    if (result.cancelled)
        return;

    std::optional<std::int64_t> unoptimised;
    if (snapshot.mergeFlatRuns)
        unoptimised = computeFigures(picture_, snapshot).surfaces;
    setStatusText(savedStatusText(request.format, fileName, result.surfaceCount, unoptimised));
}

}  // namespace korvante
