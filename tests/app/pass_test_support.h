#pragma once
// Helpers of the save and preview tests: answering the save dialog as a user
// would, pressing Abort while a pass runs, and reading what a pass left.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <atomic>
#include <functional>

#include "app/main_window.h"
#include "dialogs/pass_runner.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/progress_bar.h"

namespace korvante_test {

// Answers the next save dialog: picks the filter with index filterIndex
// (1-based; 0 leaves it) the way a user does, through the format list, types
// fileName and presses save. An empty fileName cancels the dialog. What the
// dialog showed is kept for the test.
class SaveDialogAnswer : public QObject {
public:
    SaveDialogAnswer(QString fileName, int filterIndex)
        : fileName_(std::move(fileName)), filterIndex_(filterIndex)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
        timer_.start(5);
    }

    QString title;
    QStringList filters;
    QString shownFilter;
    QString proposal;  // the file the dialog offered
    bool confirmsOverwrite = false;
    int seen = 0;

private:
    void answer()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer_.stop();
        ++seen;
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        shownFilter = dialog->selectedNameFilter();
        // The name as it stands in the name field, before any extension is added.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            proposal = dialog->directory().filePath(name->text());
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        if (fileName_.isEmpty()) {
            dialog->reject();
            return;
        }
        if (filterIndex_ > 0) {
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            QVERIFY(combo);
            const int i = filterIndex_ - 1;
            combo->setCurrentIndex(i);
            emit combo->activated(i);
            emit combo->textActivated(combo->itemText(i));
        }
        dialog->selectFile(fileName_);
        // selectFile() leaves the name field alone while it has the keyboard
        // focus, which it gets once the dialog is activated: type the whole path.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(fileName_);
        // As the save button does; an existing file gets its question then.
        QMetaObject::invokeMethod(dialog, "accept");
    }

    QString fileName_;
    int filterIndex_;
    QTimer timer_;
};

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

// Qt's file dialogs remember the folder last visited (in their own
// settings); each test starts without that memory.
inline void forgetFileDialogFolders()
{
    QSettings qt(QSettings::UserScope, QStringLiteral("QtProject"));
    qt.remove(QStringLiteral("FileDialog"));
    qt.sync();
}

// The files in a folder, to see that nothing was left behind.
inline QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace korvante_test
