#include "preview/cursors.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace korvante {

namespace {

constexpr int kSize = 32;

QImage blank()
{
    QImage img(kSize, kSize, QImage::Format_ARGB32);
    img.fill(Qt::white);
    return img;
}

// Black pixels of a drawing become the shape; the mask adds a one-pixel rim
// so the cursor shows on dark and light backgrounds alike.
CursorShape fromDrawing(const QImage& drawing)
{
    CursorShape s;
    s.bitmap = QImage(kSize, kSize, QImage::Format_Mono);
    s.mask = QImage(kSize, kSize, QImage::Format_Mono);
    s.bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    s.mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    auto black = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kSize && y < kSize && qGray(drawing.pixel(x, y)) < 128;
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            s.bitmap.setPixel(x, y, black(x, y) ? 1 : 0);
            bool rim = false;
            for (int dy = -1; dy <= 1 && !rim; ++dy)
                for (int dx = -1; dx <= 1 && !rim; ++dx)
                    rim = black(x + dx, y + dy);
            s.mask.setPixel(x, y, rim ? 1 : 0);
        }
    }
    return s;
}

// A filled head at the end of an arc drawn counter-clockwise, pointing on
// along the circle.
void arcArrowHead(QPainter& p, QPointF centre, double radius, double endDegrees)
{
    const double a = qDegreesToRadians(endDegrees);
    const QPointF end(centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a));
    const QPointF along(-std::sin(a), -std::cos(a));  // screen y grows downwards
    const QPointF across(-along.y(), along.x());
    QPainterPath head;
    head.moveTo(end + along * 5.0);
    head.lineTo(end - along * 1.0 + across * 4.0);
    head.lineTo(end - along * 1.0 - across * 4.0);
    head.closeSubpath();
    p.fillPath(head, Qt::black);
}

QCursor toCursor(const CursorShape& s)
{
    // QCursor wants color1 for black in the bitmap and for drawn in the mask.
    return QCursor(QBitmap::fromImage(s.bitmap), QBitmap::fromImage(s.mask), 0, 0);
}

}  // namespace

CursorShape rotateShape()
{
    QImage img = blank();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 2));
        const QPointF centre(16, 16);
        const double radius = 9;
        const QRectF ring(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        // Two arcs of 140 degrees with a gap between them, each ending in a
        // head that points on round the circle.
        p.drawArc(ring, 20 * 16, 140 * 16);
        p.drawArc(ring, 200 * 16, 140 * 16);
        arcArrowHead(p, centre, radius, 160);
        arcArrowHead(p, centre, radius, 340);
    }
    return fromDrawing(img);
}

CursorShape zoomShape()
{
    QImage img = blank();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 2));
        p.drawEllipse(QRectF(3, 3, 18, 18));            // the glass
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(28, 28));   // the handle
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(8, 12), QPointF(16, 12));    // plus inside the glass
        p.drawLine(QPointF(12, 8), QPointF(12, 16));
        p.drawLine(QPointF(24, 5), QPointF(30, 5));     // minus beside it
    }
    return fromDrawing(img);
}

QCursor rotateCursor() { return toCursor(rotateShape()); }
QCursor zoomCursor() { return toCursor(zoomShape()); }

}  // namespace korvante
