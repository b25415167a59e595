// "Calculate & save": the save dialog, one pass straight into the chosen
// writer with the progress dialog, and the result in the status line.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

#include <memory>

#include "app/error_text.h"
#include "app/main_window.h"
#include "app/pass_lock.h"
#include "app/save_command.h"
#include "app/save_dialog.h"
#include "app/saved_status.h"
#include "app/user_dialogs.h"
#include "dialogs/pass_runner.h"
#include "relief/errors.h"
#include "relief/figures.h"
#include "relief/pass.h"

namespace korvante {

SaveResult SaveCommand::run(const DocumentSnapshot& snapshot, const ExportRequest& request)
{
    // Shared with the worker, which owns its copies for as long as it runs.
    auto result = std::make_shared<SaveResult>();
    runner_.run(
        [snapshot, request, result](PassObserver& observer) {
            ExportResult& exported = result->exported;
            const ReliefSettings& settings = snapshot.settings;
            exported = exportRelief(*snapshot.picture, settings, request, &observer);
            // Proven on what was written, not assumed from how it was made.
            if (!exported.cancelled && writesMesh(outputFormat(request.format), settings)) {
                try {
                    result->check = checkMeshFile(request.outputPath);
                } catch (const Error& e) {
                    result->checkError = translatedProblem(e.problemId(), e.arguments()).toStdString();
                }
            }
            return PassResult{exported.surfaceCount, exported.cancelled, exported.errorReached};
        },
        dialog_, snapshot.picture->raster.width(), snapshot.picture->raster.height());
    return *result;
}

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void MainWindow::calculateAndSave()
{
    if (!document_->hasPicture() || passRunning_)
        return;
    // Told before a name is asked for: there would be nothing to save.
    const DocumentSnapshot snapshot = document_->snapshot();
    if (reliefIsSurelyEmpty(snapshot.settings, *snapshot.picture)) {
        showError(tr("The relief would have no surfaces: the picture must be at least 2×2 "
                     "pixels, or the box must be on."));
        return;
    }
    const std::optional<SaveChoice> choice = dialogs_->chooseSaveFile(
        this, proposedSaveName(saveDialogFileName_, document_->fileName()), saveDialogFilterIndex_);
    if (!choice)
        return;
    saveDialogFileName_ = choice->fileName;
    saveDialogFilterIndex_ = choice->filterIndex;
    saveRelief(choice->fileName, choice->filterIndex);
}

void MainWindow::saveRelief(const QString& fileName, int filterIndex)
{
    const DocumentSnapshot snapshot = document_->snapshot();
    ExportRequest request;
    request.format = saveFormatForFilter(filterIndex);
    request.outputPath = localPath(fileName);
    request.sourceName = localPath(QDir::cleanPath(QFileInfo(snapshot.fileName).absoluteFilePath()));

    // Without merging or left-out cells the figures count every surface
    // the pass would make: a relief they show cannot fit is refused before
    // a pass that would only end in the same error.
    const OutputFormat& format = outputFormat(request.format);
    if (!snapshot.settings.mergeFlatRuns && !snapshot.settings.simplify && !snapshot.settings.ignoreWhite &&
        document_->figures()) {
        if (const std::optional<QString> why =
                surfaceLimitProblem(format, *document_->figures(), snapshot.settings)) {
            showError(tr("%1: %2").arg(QDir::toNativeSeparators(fileName), *why));
            return;
        }
    }

    SaveResult saved;
    QString error;
    try {
        PassLock lock(*this);
        saved = SaveCommand(passRunner(), progressDialog()).run(snapshot, request);
    } catch (...) {
        error = failureText(std::current_exception(), fileName,
                            tr("%1: not enough memory to save this relief").arg(fileName));
    }
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    // An aborted save left the target as it was; the status line must not
    // keep the previous save's words, which would read as if this one happened.
    const ExportResult& result = saved.exported;
    if (result.cancelled) {
        setStatusText(QFileInfo::exists(fileName)
                          ? tr("Saving cancelled: %1 was not changed.").arg(QDir::toNativeSeparators(fileName))
                          : tr("Saving cancelled: %1 was not written.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    const SavedFacts facts = savedFacts(*snapshot.picture, snapshot.settings, request.format, result);
    if (facts.mesh) {
        setStatusText(savedSolidStatusText(request.format, fileName, facts.count, facts.errorReached,
                                           saved.check, QString::fromStdString(saved.checkError),
                                           facts.unit));
        return;
    }
    setStatusText(savedStatusText(request.format, fileName, facts.count, facts.unoptimised));
}

}  // namespace korvante
