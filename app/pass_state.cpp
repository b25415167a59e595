// The main window's side of a running pass: the runner and the progress
// dialog it shows, and what is locked meanwhile.
#include <QMenuBar>

#include "app/main_window.h"
#include "dialogs/pass_runner.h"
#include "dialogs/progress_dialog.h"

namespace korvante {

PassRunner& MainWindow::passRunner()
{
    if (!passRunner_)
        passRunner_ = new PassRunner(this);
    return *passRunner_;
}

void MainWindow::setProgressDialog(ProgressDialog* dialog) { progressDialog_ = dialog; }

ProgressDialog& MainWindow::progressDialog()
{
    if (!progressDialog_)
        progressDialog_ = new ProgressDialog(this);
    return *progressDialog_;
}

void MainWindow::setPassRunning(bool running)
{
    passRunning_ = running;
    // Not the window itself: the progress dialog is its child and would be
    // disabled with it, Abort included.
    menuBar()->setEnabled(!running);
    centralWidget()->setEnabled(!running);
}

}  // namespace korvante
