// The "Reopen" submenu, rebuilt from the recent-file list whenever it changes.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "app/main_window.h"
#include "app/user_dialogs.h"

namespace korvante {
namespace {

// Doubles each '&' so that a path such as "C:/A&B.png" shows literally. A single '&' would instead
// make the following letter a keyboard mnemonic.
QString menuCaption(const QString& path)
{
    QString caption = path;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

}  // namespace

void MainWindow::addRecentFile(const QString& path) { recentFiles_->add(path); }

void MainWindow::rebuildRecentMenu()
{
    // deleteLater waits for the event loop, so an entry whose trigger led to this rebuild, such as
    // one whose path was just removed, is not destroyed while its signal is still being delivered.
    for (QAction* old : recentMenu->actions()) {
        recentMenu->removeAction(old);
        old->deleteLater();
    }
    // Only a list that was never filled gets the disabled "empty" entry. A list that was filled
    // and later emptied ends up with no entries.
    if (!recentFiles_->everFilled()) {
        recentMenu->addAction(tr("empty"))->setEnabled(false);
        return;
    }
    for (const QString& path : recentFiles_->paths()) {
        QAction* entry = recentMenu->addAction(menuCaption(path));
        // The data and the lambda keep the raw path, because the caption has its ampersands
        // doubled.
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { openRecentFile(path); });
    }
}

void MainWindow::openRecentFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        loadPicture(path);
        return;
    }
    // If the user declines, the missing file stays in the list.
    if (dialogs_->askYesNo(this, tr("File not found"), tr("The file %1 no longer exists. Remove it from the list?").arg(path)))
        recentFiles_->remove(path);
}

}  // namespace korvante
