#include "app/recent_files.h"

namespace korvante {
namespace {

QString trimmedPath(const QString& path)
{
    // Blanks and control characters at both ends are no part of a path.
    qsizetype begin = 0;
    qsizetype end = path.size();
    while (begin < end && path.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && path.at(end - 1).unicode() < 33)
        --end;
    return path.mid(begin, end - begin);
}

}  // namespace

void RecentFiles::add(const QString& rawPath)
{
    const QString path = trimmedPath(rawPath);
    if (path.isEmpty())
        return;
    paths_.removeOne(path);
    paths_.prepend(path);
    while (paths_.size() > kMaxCount)
        paths_.removeLast();
    everFilled_ = true;
    emit changed();
}

void RecentFiles::remove(const QString& path)
{
    if (paths_.removeOne(path))
        emit changed();
}

}  // namespace korvante
