#pragma once
// The last pictures opened, the most recent first, at most ten. The "Reopen"
// menu is rebuilt from it whenever it changes.
#include <QObject>
#include <QStringList>

namespace korvante {

class RecentFiles : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxCount = 10;

    explicit RecentFiles(QObject* parent = nullptr) : QObject(parent) {}

    const QStringList& paths() const { return paths_; }
    // Whether a path was ever added; until then the menu says it is empty.
    bool everFilled() const { return everFilled_; }

    // Blanks and control characters at both ends are dropped and a path left
    // empty is ignored. A path already listed (the same case) moves to the
    // top; a new one goes there and pushes the oldest out past ten.
    void add(const QString& path);
    void remove(const QString& path);

signals:
    void changed();

private:
    QStringList paths_;
    bool everFilled_ = false;
};

}  // namespace korvante
