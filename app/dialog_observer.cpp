/*
 * Reports a pass's progress in a ProgressDialog that it holds by reference, so the dialog must
 * outlive the observer. Each start and each row processes pending events so the dialog repaints
 * and its Abort is seen.
 */
#include "app/dialog_observer.h"

#include <QCoreApplication>

#include "dialogs/progress_dialog.h"

namespace korvante {

DialogObserver::DialogObserver(ProgressDialog& dialog, std::int32_t width, std::int32_t height)
    : dialog_(dialog), width_(width), height_(height)
{
}

void DialogObserver::passStarted(std::int64_t /*cellsTotal*/)
{
    dialog_.beginPass(width_, height_);
    QCoreApplication::processEvents();
}

bool DialogObserver::rowFinished(const RowProgress& progress)
{
    dialog_.rowDone(progress);
    QCoreApplication::processEvents();
    // Returning false tells the pass to stop once the user has cancelled.
    return !dialog_.cancelled();
}

void DialogObserver::passEnded() { dialog_.hide(); }

}  // namespace korvante
