// The "Reopen" submenu: the last ten pictures, the most recent at the top.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include "app/main_window.h"

namespace korvante {
namespace {

constexpr int kMaxRecent = 10;

QString trimmed(const QString& path)
{
    // Blanks and control characters at both ends are no part of a path.
    int begin = 0;
    int end = static_cast<int>(path.size());
    while (begin < end && path.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && path.at(end - 1).unicode() < 33)
        --end;
    return path.mid(begin, end - begin);
}

QString menuCaption(const QString& path)
{
    QString caption = path;
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

}  // namespace

void MainWindow::addRecentFile(const QString& rawPath, QMenu* menu)
{
    const QString path = trimmed(rawPath);
    if (path.isEmpty())
        return;
    QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        if (item->isEnabled() && item->data().toString() == path) {
            menu->removeAction(item);
            menu->insertAction(menu->actions().value(0, nullptr), item);
            return;
        }
    }
    auto* entry = new QAction(menuCaption(path), menu);
    entry->setData(path);
    connect(entry, &QAction::triggered, this, [this, entry] { openRecentFile(entry); });

    if (items.size() > kMaxRecent - 1) {
        QAction* oldest = items.takeLast();
        menu->removeAction(oldest);
        if (oldest != noRecentAction)
            oldest->deleteLater();
    }
    if (!items.isEmpty() && !items.first()->isEnabled()) {
        menu->removeAction(items.first());
        if (items.first() == noRecentAction)
            noRecentAction = nullptr;
        items.first()->deleteLater();
    }
    menu->insertAction(menu->actions().value(0, nullptr), entry);
}

QStringList MainWindow::recentFiles() const
{
    QStringList paths;
    for (QAction* item : recentMenu->actions())
        if (item->isEnabled())
            paths << item->data().toString();
    return paths;
}

void MainWindow::openRecentFile(QAction* entry)
{
    const QString path = entry->data().toString();
    if (QFileInfo::exists(path)) {
        loadPicture(path);
        return;
    }
    const auto answer = QMessageBox::question(this, tr("File not found"), tr("Delete %1 item?").arg(path),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        recentMenu->removeAction(entry);
        entry->deleteLater();
    }
}

}  // namespace korvante
