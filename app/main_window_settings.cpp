// The main window's settings in the per-user store: the document's through
// its table, the window's own place, the save format and recent pictures.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>

#include <algorithm>

#include "app/main_window.h"
#include "app/save_dialog.h"
#include "app/settings_keys.h"
#include "app/settings_values.h"
#include "app/stored_settings.h"

namespace korvante {
namespace {

namespace keys = settings_keys;

// A stored place may come from a larger screen, another screen layout or a
// hand-edited store: the window is fitted onto the available area of the
// screen it was on (the primary one if it was on none), so it can always
// be seen and moved. Only a window whose controls need more than the screen
// goes past its right or bottom edge.
QRect placedOnScreen(const QRect& stored, const QSize& minimum)
{
    const QScreen* screen = QGuiApplication::screenAt(stored.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return stored;
    const QRect area = screen->availableGeometry();
    const QSize size = stored.size().boundedTo(area.size()).expandedTo(minimum);
    const int left = std::clamp(stored.left(), area.left(),
                                std::max(area.left(), area.right() + 1 - size.width()));
    const int top = std::clamp(stored.top(), area.top(),
                               std::max(area.top(), area.bottom() + 1 - size.height()));
    return {QPoint(left, top), size};
}

// "Datei" and a number: any recent-file slot, also those past the tenth
// that an older or hand-edited store may hold.
bool isRecentFileKey(const QString& key)
{
    if (!key.startsWith(keys::kRecentFilePrefix) || key.size() == keys::kRecentFilePrefix.size())
        return false;
    for (qsizetype i = keys::kRecentFilePrefix.size(); i < key.size(); ++i)
        if (!key.at(i).isDigit())
            return false;
    return true;
}

}  // namespace

void MainWindow::loadSettings()
{
    const QSettings store(keys::kOrganisation, keys::kApplication);
    loadDocumentSettings(store, *document_);

    const int width = readInt(store, keys::kWindowWidth, 533);
    const int height = readInt(store, keys::kWindowHeight, 611);
    const int top = readInt(store, keys::kWindowTop, 125);
    const int left = readInt(store, keys::kWindowLeft, 194);
    // The stored left and top are the frame's, width and height the inside's;
    // the frame (known once shown, which is when this runs) must fit too.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect place = placedOnScreen(QRect(QPoint(left, top), QSize(width, height) + frame),
                                       minimumSize().expandedTo(minimumSizeHint()) + frame);
    resize(place.size() - frame);
    move(place.topLeft());
    saveDialogFilterIndex_ = store.contains(keys::kSaveFormat)
                                 ? saveFilterNamed(store.value(keys::kSaveFormat).toString())
                                 : saveFilterOfStored(readInt(store, keys::kSaveFilter, 1));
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
    store.setValue(keys::kSaveFormat, saveFilterName(saveDialogFilterIndex_));
    // The name holds the choice; a number left beside it would only go stale.
    store.remove(keys::kSaveFilter);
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

    for (const QString& key : store.childKeys())
        if (isRecentFileKey(key))
            store.remove(key);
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
