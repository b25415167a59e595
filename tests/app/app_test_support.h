#pragma once
// Helpers of the desktop tests: pictures written to real files, a clean
// settings store, and the window's dialogs answered by the test.
#include <QApplication>
#include <QImage>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <optional>

#include "app/user_dialogs.h"

namespace korvante_test {

inline void clearSettings()
{
    QSettings store(QStringLiteral("Amek Tobrin"), QStringLiteral("KORVANTE"));
    store.clear();
    store.sync();
}

// A gray picture whose pixel (x, y) has gray gray(x, y).
inline QImage grayPicture(int w, int h, const std::function<int(int, int)>& gray)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int g = gray(x, y);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return image;
}

// Writes image as a Windows bitmap into dir and returns the full path.
inline QString writeBmp(const QTemporaryDir& dir, const QString& name, const QImage& image)
{
    const QString path = dir.filePath(name);
    if (!image.save(path, "BMP"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A control of a window by its object name; the test fails at once when
// there is none.
template <typename T>
T* child(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

// The window's dialogs answered by the test: the chosen files and the answer
// to every question are set beforehand, and what the window said is kept.
class FakeDialogs : public korvante::UserDialogs {
public:
    std::optional<QString> chooseOpenFile(QWidget*, const QString& folder) override
    {
        ++openAsked;
        openFolderShown = folder;
        return openAnswer;
    }
    std::optional<korvante::SaveChoice> chooseSaveFile(QWidget*, const QString& proposal,
                                                       int filterIndex) override
    {
        saveProposal = proposal;
        saveFilterShown = filterIndex;
        ++saveAsked;
        return saveAnswer;
    }
    void showError(QWidget*, const QString& text) override { errors << text; }
    bool askYesNo(QWidget*, const QString& title, const QString& question) override
    {
        questions << title + QStringLiteral(": ") + question;
        return yes;
    }

    std::optional<QString> openAnswer;
    std::optional<korvante::SaveChoice> saveAnswer;
    bool yes = false;

    int openAsked = 0;
    QString openFolderShown;
    int saveAsked = 0;
    QString saveProposal;
    int saveFilterShown = 0;
    QStringList errors;
    QStringList questions;
};

}  // namespace korvante_test
