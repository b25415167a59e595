// "Calculate & save" in the window: the save dialog, then the save command
// with the progress dialog, its refusal or failure shown, its outcome in the
// status line.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/error_text.h"
#include "app/main_window.h"
#include "app/pass_lock.h"
#include "app/save_command.h"
#include "app/save_dialog.h"
#include "app/user_dialogs.h"

namespace korvante {

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void MainWindow::calculateAndSave()
{
    if (!document_->hasPicture() || passRunning_ || !preparedForPass())
        return;
    if (const std::optional<QString> why = SaveCommand::nothingToSave(document_->snapshot())) {
        showError(*why);
        return;
    }
    // The dialog shows the filter last chosen for this kind of model, so a
    // solid and a relief each keep their own format.
    const ModelKind kind = modelKindOf(document_->snapshot().settings);
    const auto known = filterOfKind_.find(kind);
    const int shown = known != filterOfKind_.end() ? known->second : saveDialogFilterIndex_;
    const std::optional<SaveChoice> choice = dialogs_->chooseSaveFile(
        this, proposedSaveName(saveDialogFileName_, document_->fileName()), shown, kind);
    if (!choice)
        return;
    saveDialogFileName_ = choice->fileName;
    saveDialogFilterIndex_ = choice->filterIndex;
    filterOfKind_[kind] = choice->filterIndex;
    saveRelief(choice->fileName, choice->filterIndex);
}

void MainWindow::saveRelief(const QString& fileName, int filterIndex)
{
    const DocumentSnapshot snapshot = document_->snapshot();
    ExportRequest request;
    request.format = saveFormatOf(fileName, filterIndex, modelKindOf(snapshot.settings));
    request.outputPath = localPath(fileName);
    request.sourceName = localPath(QDir::cleanPath(QFileInfo(snapshot.fileName).absoluteFilePath()));

    if (const std::optional<QString> why =
            SaveCommand::refusal(snapshot, request, document_->figures(), fileName)) {
        showError(*why);
        return;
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
    setStatusText(SaveCommand::statusText(snapshot, request, saved, fileName));
}

}  // namespace korvante
