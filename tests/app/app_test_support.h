#pragma once
// Helpers of the desktop tests: pictures written to real files, a clean
// settings store, and the window's dialogs answered by the test.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QImage>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <span>

#include "app/user_dialogs.h"
#include "image/load_picture.h"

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

// A 12 x 9 picture of gray values 10..200 whose edge is uniform in no gray.
inline QImage raggedEdgePicture()
{
    return grayPicture(12, 9, [](int x, int y) { return 10 + (x * 37 + y * 23) % 191; });
}

// An 8 x 6 picture with a one-pixel frame in gray frame, inside + x within.
inline QImage uniformFramePicture(int frame, int inside)
{
    return grayPicture(8, 6, [=](int x, int y) {
        return (x == 0 || y == 0 || x == 7 || y == 5) ? frame : inside + x;
    });
}

// Black frame, lighter inside: the edge is uniform in the darkest gray only.
inline QImage blackFramedPicture(int w, int h)
{
    return grayPicture(w, h, [w, h](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
            return 0;
        return 1 + (x * 7 + y * 3) % 255;
    });
}

// Writes image as a Windows bitmap into dir and returns the full path.
inline QString writeBmp(const QTemporaryDir& dir, const QString& name, const QImage& image)
{
    const QString path = dir.filePath(name);
    if (!image.save(path, "BMP"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// image as the program reads it from a bitmap file, without the file.
inline korvante::Picture pictureOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        qFatal("cannot make a bitmap");
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return korvante::decodePicture(std::span(data, static_cast<std::size_t>(bytes.size())), "picture.bmp");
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

// Every visible text under root that cannot be read in full where it is
// shown: labels (a wrapped one by the height its text needs at its width),
// buttons, group titles, and the longest value a spin box can hold. A label
// named in skip is left out.
inline QStringList textsThatDoNotFit(const QWidget& root, const QStringList& skip = {})
{
    QStringList clipped;
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || skip.contains(label->objectName()) ||
            !label->pixmap().isNull())
            continue;
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(room.width()) > room.height())
                clipped << label->text();
            continue;
        }
        const QStringList lines = QString(label->text()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
        if (widest > room.width() || label->fontMetrics().lineSpacing() * lines.size() > room.height() + 2)
            clipped << label->text();
    }
    for (QAbstractButton* button : root.findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty() && button->sizeHint().width() > button->width())
            clipped << button->text();
    }
    for (QGroupBox* group : root.findChildren<QGroupBox*>()) {
        if (group->isVisible() && group->fontMetrics().horizontalAdvance(group->title()) > group->width())
            clipped << group->title();
    }
    const auto spinFits = [&clipped](QAbstractSpinBox* spin, const QStringList& extremes) {
        const QLineEdit* edit = spin->findChild<QLineEdit*>();
        for (const QString& text : extremes)
            if (spin->fontMetrics().horizontalAdvance(text) > edit->contentsRect().width())
                clipped << text;
    };
    for (QDoubleSpinBox* spin : root.findChildren<QDoubleSpinBox*>())
        if (spin->isVisible())
            spinFits(spin, {spin->textFromValue(spin->minimum()), spin->textFromValue(spin->maximum())});
    for (QSpinBox* spin : root.findChildren<QSpinBox*>())
        if (spin->isVisible())
            spinFits(spin, {QString::number(spin->minimum()), QString::number(spin->maximum())});
    return clipped;
}

// Pairs of visible children of parent whose rectangles overlap, by object
// name or text; a child named in skip is left out.
inline QStringList overlappingChildren(const QWidget& parent, const QStringList& skip = {})
{
    const auto name = [](const QWidget* w) {
        if (const auto* l = qobject_cast<const QLabel*>(w); l && l->objectName().isEmpty())
            return l->text();
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    QList<QWidget*> shown;
    for (QWidget* w : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->isWindow() && !skip.contains(w->objectName()))
            shown << w;
    QStringList pairs;
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                pairs << name(shown[i]) + QStringLiteral(" / ") + name(shown[j]);
    return pairs;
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
                                                       int filterIndex, korvante::ModelKind kind) override
    {
        saveProposal = proposal;
        saveFilterShown = filterIndex;
        saveKindShown = kind;
        ++saveAsked;
        return saveAnswer;
    }
    void showError(QWidget*, const QString& text) override { errors << text; }
    bool askYesNo(QWidget*, const QString& title, const QString& question) override
    {
        questions << title + QStringLiteral(": ") + question;
        return yes;
    }

    std::optional<QString> askText(QWidget*, const QString& title, const QString& label,
                                   const QString& proposal) override
    {
        questions << title + QStringLiteral(": ") + label;
        textProposal = proposal;
        return textAnswer;
    }

    std::optional<QString> openAnswer;
    std::optional<QString> textAnswer;
    QString textProposal;
    std::optional<korvante::SaveChoice> saveAnswer;
    bool yes = false;

    int openAsked = 0;
    QString openFolderShown;
    int saveAsked = 0;
    QString saveProposal;
    int saveFilterShown = 0;
    korvante::ModelKind saveKindShown = korvante::ModelKind::Pieces;
    QStringList errors;
    QStringList questions;
};

}  // namespace korvante_test
