/*
 * Draws the program's small icons in code: each function paints shapes and bars with QPainter onto
 * a transparent pixmap of fixed size and wraps the result in a QIcon. The functions share no state
 * and may be called in any order.
 */
#include "app/glyphs.h"

#include <QPainter>
#include <QPixmap>

namespace korvante {
namespace {

// The fill makes every pixel not painted later transparent, so the icon shows whatever is behind
// it there.
QPixmap canvas(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QIcon openIcon()
{
    QPixmap pm = canvas(16, 16);
    QPainter p(&pm);
    p.setPen(QColor(120, 90, 20));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(1, 4, 13, 10);
    p.drawRect(1, 2, 5, 2);
    p.setBrush(QColor(250, 225, 140));
    const QPointF flap[] = {{3, 7}, {15, 7}, {13, 14}, {1, 14}};
    p.drawPolygon(flap, 4);
    return QIcon(pm);
}

QIcon saveIcon()
{
    QPixmap pm = canvas(16, 16);
    QPainter p(&pm);
    p.setPen(QColor(20, 40, 90));
    p.setBrush(QColor(60, 90, 170));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(3, 9, 9, 5);
    return QIcon(pm);
}

QIcon brightnessToZGlyph(bool darkHigh)
{
    QPixmap pm = canvas(24, 18);
    QPainter p(&pm);
    const int grays[] = {0, 128, 255};
    for (int i = 0; i < 3; ++i) {
        const int g = grays[i];
        // Bar heights run from 3 to 16 pixels. With darkHigh, gray 0 gives share 1 and height 16;
        // gray 128 gives share 127/255, so 3 + 6 = 9; gray 255 gives 3.
        const double share = darkHigh ? (255 - g) / 255.0 : g / 255.0;
        const int h = 3 + static_cast<int>(share * 13);
        p.setPen(QColor(90, 90, 90));
        p.setBrush(QColor(g, g, g));
        // Bars start at x 1, 8 and 15, and each bottom sits at y 17 in the 18-pixel-high canvas.
        p.drawRect(1 + i * 7, 17 - h, 6, h);
    }
    return QIcon(pm);
}

QIcon edgeSwatch(bool bright)
{
    QPixmap pm = canvas(14, 14);
    QPainter p(&pm);
    p.setPen(QColor(128, 128, 128));
    p.setBrush(bright ? Qt::white : Qt::black);
    p.drawRect(1, 1, 11, 11);
    return QIcon(pm);
}

}  // namespace korvante
