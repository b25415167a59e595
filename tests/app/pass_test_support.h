#pragma once
// Helpers of the save and preview tests: pressing Abort while a pass runs,
// and reading what a pass left.
#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <atomic>

#include "app/main_window.h"
#include "dialogs/pass_runner.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/progress_bar.h"

namespace korvante_test {

// What the window looked like while the pass ran, seen from the progress
// dialog's side.
struct PassWindowState {
    bool seen = false;
    bool menusEnabled = true;
    bool panelsEnabled = true;
    bool dialogEnabled = false;
    bool stayedOpenOnClose = false;
};

// Watches the next pass of the window's runner: once the pass has computed
// at least `cells` cells (0: after its first row) it holds the worker while,
// on the user-interface thread, it notes the window's state, tries to close
// the window, and presses Abort if asked to. Abort is thus seen after that
// very row.
class PassWatch : public QObject {
public:
    PassWatch(korvante::MainWindow& window, std::int64_t cells, bool pressAbort)
        : window_(window), cells_(cells), pressAbort_(pressAbort)
    {
        connect(
            &window.passRunner(), &korvante::PassRunner::rowComputed, this,
            [this](const korvante::RowProgress& progress) {
                if (progress.cellsDone < cells_ || reached_.exchange(true))
                    return;
                QMetaObject::invokeMethod(this, [this] { act(); }, Qt::BlockingQueuedConnection);
            },
            Qt::DirectConnection);
    }

    PassWindowState state;
    bool pressed = false;

private:
    void act()
    {
        korvante::ProgressDialog& dialog = window_.progressDialog();
        state.seen = true;
        state.menusEnabled = window_.menuBar()->isEnabled();
        state.panelsEnabled = window_.centralWidget()->isEnabled();
        state.dialogEnabled = dialog.isVisible() && dialog.isEnabled() && dialog.abortButton->isEnabled();
        window_.close();
        state.stayedOpenOnClose = window_.isVisible();
        if (pressAbort_) {
            dialog.abortButton->click();
            pressed = true;
        }
    }

    korvante::MainWindow& window_;
    std::int64_t cells_;
    bool pressAbort_;
    std::atomic<bool> reached_{false};
};

// The files in a folder, to see that nothing was left behind.
inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace korvante_test
