#include "app/dialog_observer.h"

#include <QCoreApplication>

#include "dialogs/fortschritt_dlg.h"

namespace korvante {

TDialogObserver::TDialogObserver(TFortschrittDlg& dialog, std::int32_t width, std::int32_t height)
    : dialog_(dialog), width_(width), height_(height)
{
}

void TDialogObserver::PassStarted(std::int64_t /*cellsTotal*/)
{
    dialog_.BeginPass(width_, height_);
    QCoreApplication::processEvents();
}

bool TDialogObserver::RowFinished(const TRowProgress& progress)
{
    dialog_.RowDone(progress);
    QCoreApplication::processEvents();
    return !dialog_.Cancelled();
}

void TDialogObserver::PassEnded() { dialog_.hide(); }

}  // namespace korvante
