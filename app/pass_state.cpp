// The main window's side of a running pass: the progress dialog it shows and
// what is locked meanwhile.
#include <QMenuBar>

#include "app/form_haupt.h"
#include "dialogs/fortschritt_dlg.h"

namespace korvante {

void TFormHaupt::SetProgressDialog(TFortschrittDlg* dialog) { FortschrittDlg_ = dialog; }

TFortschrittDlg& TFormHaupt::ProgressDialog()
{
    if (!FortschrittDlg_)
        FortschrittDlg_ = new TFortschrittDlg(this);
    return *FortschrittDlg_;
}

void TFormHaupt::SetPassRunning(bool running)
{
    PassRunning_ = running;
    // Not the window itself: the progress dialog is its child and would be
    // disabled with it, Abort included.
    menuBar()->setEnabled(!running);
    centralWidget()->setEnabled(!running);
}

}  // namespace korvante
