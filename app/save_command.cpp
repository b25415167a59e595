// "Calculate & Save": the save dialog, one pass straight into the chosen
// writer with the progress dialog, and the result in the status line.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

#include "app/form_haupt.h"
#include "app/pass_lock.h"
#include "app/save_dialog.h"
#include "app/saved_status.h"
#include "dialogs/pass_runner.h"
#include "relief/errors.h"
#include "relief/figures.h"
#include "writers/export.h"

namespace korvante {
namespace {

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

void TFormHaupt::Speichern1Click()
{
    if (!Picture_.Loaded() || PassRunning_)
        return;
    const std::optional<TSaveChoice> choice = RunSaveDialog(
        this, ProposedSaveName(SaveDialogFileName_, PictureFileName_), SaveDialogFilterIndex_);
    if (!choice)
        return;
    SaveDialogFileName_ = choice->FileName;
    SaveDialogFilterIndex_ = choice->FilterIndex;
    SaveRelief(choice->FileName, choice->FilterIndex);
}

void TFormHaupt::SaveRelief(const QString& fileName, int filterIndex)
{
    // Everything the pass reads is fixed here; the window stays usable
    // meanwhile but cannot change it.
    const TReliefSettings snapshot = ReadFromForm();
    TExportRequest request;
    request.Kind = SaveKindForFilter(filterIndex);
    request.OutputPath = LocalPath(fileName);
    request.SourceName = LocalPath(QDir::cleanPath(QFileInfo(PictureFileName_).absoluteFilePath()));

    TExportResult result;
    QString error;
    try {
        TPassLock lock(*this);
        const TPicture& picture = Picture_;
        PassRunner::Run(
            [&](PassObserver& observer) {
                result = ExportRelief(picture, snapshot, request, &observer);
                return TPassResult{result.SurfaceCount, result.Cancelled};
            },
            ProgressDialog(), picture.Raster.Width(), picture.Raster.Height());
    } catch (const std::bad_alloc&) {
        error = tr("%1: not enough memory to save this relief").arg(fileName);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
        if (!error.contains(fileName))
            error = tr("%1: %2").arg(fileName, error);
    }
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    // An aborted save left the target as it was; so does the status line.
    if (result.Cancelled)
        return;

    std::optional<std::int64_t> unoptimised;
    if (snapshot.Optimieren)
        unoptimised = ComputeFigures(Picture_, snapshot).Surfaces;
    SetStatusText(SavedStatusText(request.Kind, fileName, result.SurfaceCount, unoptimised));
}

}  // namespace korvante
