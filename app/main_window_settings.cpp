// The main window's settings in the per-user store: the document's through
// its table, the window's own place, the save format and recent pictures.
#include <QAction>
#include <QMenu>
#include <QSettings>

#include "app/main_window.h"
#include "app/settings_keys.h"
#include "app/settings_values.h"
#include "app/stored_settings.h"

namespace korvante {
namespace {

namespace keys = settings_keys;


}  // namespace

void MainWindow::loadSettings()
{
    const QSettings store(keys::kOrganisation, keys::kApplication);
    loadDocumentSettings(store, *document_);

    const int width = readInt(store, keys::kWindowWidth, 533);
    const int height = readInt(store, keys::kWindowHeight, 611);
    const int top = readInt(store, keys::kWindowTop, 125);
    const int left = readInt(store, keys::kWindowLeft, 194);
    resize(width, height);
    move(left, top);
    saveDialogFilterIndex_ = readInt(store, keys::kSaveFilter, 1);
    openFolder_ = store.value(keys::kOpenFolder).toString();

    if (readBool(store, keys::kWindowMaximised, false))
        setWindowState(windowState() | Qt::WindowMaximized);

    // Slots are read from the oldest up, so the newest ends on top.
    for (int i = 0; i <= RecentFiles::kMaxCount; ++i) {
        if (!store.contains(keys::recentFile(i)))
            break;
        addRecentFile(store.value(keys::recentFile(i)).toString());
    }
}

void MainWindow::saveSettings()
{
    QSettings store(keys::kOrganisation, keys::kApplication);
    saveDocumentSettings(store, *document_);
    store.setValue(keys::kSaveFilter, intText(saveDialogFilterIndex_));
    if (!openFolder_.isEmpty())
        store.setValue(keys::kOpenFolder, openFolder_);

    // A maximised window keeps the place it had when last closed normally.
    if (isMaximized()) {
        store.setValue(keys::kWindowMaximised, boolText(true));
    } else {
        store.setValue(keys::kWindowMaximised, boolText(false));
        store.setValue(keys::kWindowWidth, intText(width()));
        store.setValue(keys::kWindowHeight, intText(height()));
        store.setValue(keys::kWindowTop, intText(y()));
        store.setValue(keys::kWindowLeft, intText(x()));
    }

    for (int i = 0; i < RecentFiles::kMaxCount; ++i)
        store.remove(keys::recentFile(i));
    const QStringList paths = recentFiles_->paths();
    const int n = static_cast<int>(paths.size());
    for (int j = 0; j < n; ++j)
        store.setValue(keys::recentFile(n - 1 - j), paths[j]);
    store.sync();
}

void MainWindow::updateRecentMenu()
{
    if (recentMenu->menuAction()->isEnabled())
        return;
    const QSettings store(keys::kOrganisation, keys::kApplication);
    recentMenu->menuAction()->setEnabled(store.contains(keys::recentFile(0)));
}

}  // namespace korvante
