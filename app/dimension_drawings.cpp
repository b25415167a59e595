#include "app/dimension_drawings.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

namespace korvante {
namespace {

// Geometry shared by all five drawings, so that overlaid drawings line up
// with each other and with the spin edits placed over them.
constexpr int kOuterLeft = 20;
constexpr int kOuterRight = 226;
constexpr int kInnerLeft = 38;   // relief starts after the border
constexpr int kInnerRight = 208;
constexpr int kBoxTop = 34;
constexpr int kBoxBottom = 104;
constexpr int kReliefBase = 66;    // Z = 0 of a relief sunk into the box top
constexpr int kEmbossedTop = 18;   // highest point of a relief on the box top
constexpr int kWidthLineY = 88;
constexpr int kDepthLineX = 256;
constexpr int kTotalDepthLineX = 8;
constexpr int kBorderLineY = 6;
constexpr int kBorderRunOut = 12;  // the border line runs on under its field
constexpr double kArrowSize = 5.0;

const QColor kOutline(40, 40, 40);
const QColor kHatch(120, 140, 170);
const QColor kSolid(222, 228, 238);
const QColor kDimension(0, 0, 160);

// gray values of the sample pixels under the relief profile.
constexpr std::array<int, 10> kSampleGrays{250, 190, 110, 30, 0, 70, 150, 220, 120, 40};

QPixmap blank()
{
    QPixmap pixmap(kDrawingWidth, kDrawingHeight);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void arrow(QPainter& p, QPointF tip, QPointF from)
{
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len <= 0.0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const double size = kArrowSize;
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - u * size + n * (size / 2.5));
    head.lineTo(tip - u * size - n * (size / 2.5));
    head.closeSubpath();
    p.fillPath(head, kDimension);
}

// A dimension line between a and b with arrowheads at both ends; the line
// runs on past b by `overrun`, under the spin edit that carries the value.
void dimensionLine(QPainter& p, QPointF a, QPointF b, double overrun = 0.0)
{
    p.setPen(QPen(kDimension, 1));
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    const QPointF end = len > 0.0 ? b + d / len * overrun : b;
    p.drawLine(a, end);
    arrow(p, a, b);
    arrow(p, b, a);
}

void extensionLine(QPainter& p, QPointF a, QPointF b)
{
    p.setPen(QPen(kDimension, 1, Qt::DotLine));
    p.drawLine(a, b);
}

void hatchedRect(QPainter& p, const QRect& r)
{
    p.fillRect(r, kSolid);
    p.fillRect(r, QBrush(kHatch, Qt::BDiagPattern));
}

void widthDimension(QPainter& p, int fromY)
{
    extensionLine(p, QPointF(kInnerLeft, fromY), QPointF(kInnerLeft, kWidthLineY + 4));
    extensionLine(p, QPointF(kInnerRight, fromY), QPointF(kInnerRight, kWidthLineY + 4));
    dimensionLine(p, QPointF(kInnerLeft, kWidthLineY), QPointF(kInnerRight, kWidthLineY));
}

// Bars standing on baseY, each as wide as one sample pixel and filled in its
// gray; their tops, joined, are the relief profile.
void reliefBars(QPainter& p, int baseY, int topY, bool darkHigh)
{
    const int count = static_cast<int>(kSampleGrays.size());
    const double step = double(kInnerRight - kInnerLeft) / count;
    const double span = baseY - topY;
    QPolygonF profile;
    for (int i = 0; i < count; ++i) {
        const int g = kSampleGrays[static_cast<std::size_t>(i)];
        const double share = darkHigh ? (255 - g) / 255.0 : g / 255.0;
        const double top = baseY - std::max(1.0, share * span);
        const QRectF bar(kInnerLeft + i * step, top, step, baseY - top);
        p.fillRect(bar, QColor(g, g, g));
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.drawRect(bar);
        profile << QPointF(bar.left(), top) << QPointF(bar.right(), top);
    }
    p.setPen(QPen(kOutline, 2));
    p.drawPolyline(profile);
    p.setPen(QPen(kOutline, 1));
    p.drawLine(kInnerLeft, baseY, kInnerRight, baseY);
}

void depthDimension(QPainter& p, int topY, int baseY)
{
    extensionLine(p, QPointF(kInnerRight, topY), QPointF(kDepthLineX + 4, topY));
    extensionLine(p, QPointF(kInnerRight, baseY), QPointF(kDepthLineX + 4, baseY));
    dimensionLine(p, QPointF(kDepthLineX, topY), QPointF(kDepthLineX, baseY));
}

void drawBox(QPainter& p)
{
    // Walls and base in cross-section; the relief drawings fill the rest.
    hatchedRect(p, QRect(kOuterLeft, kBoxTop, kInnerLeft - kOuterLeft, kBoxBottom - kBoxTop));
    hatchedRect(p, QRect(kInnerRight, kBoxTop, kOuterRight - kInnerRight, kBoxBottom - kBoxTop));
    hatchedRect(p, QRect(kInnerLeft, kReliefBase, kInnerRight - kInnerLeft, kBoxBottom - kReliefBase));
    p.setPen(QPen(kOutline, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(kOuterLeft, kBoxTop, kOuterRight - kOuterLeft, kBoxBottom - kBoxTop));

    // Border width, top left.
    extensionLine(p, QPointF(kOuterLeft, kBoxTop), QPointF(kOuterLeft, kBorderLineY - 4));
    extensionLine(p, QPointF(kInnerLeft, kBoxTop), QPointF(kInnerLeft, kBorderLineY - 4));
    dimensionLine(p, QPointF(kOuterLeft, kBorderLineY), QPointF(kInnerLeft, kBorderLineY), kBorderRunOut);

    // Total depth, left: from the box top to the base.
    extensionLine(p, QPointF(kOuterLeft, kBoxTop), QPointF(kTotalDepthLineX - 4, kBoxTop));
    extensionLine(p, QPointF(kOuterLeft, kBoxBottom), QPointF(kTotalDepthLineX - 4, kBoxBottom));
    dimensionLine(p, QPointF(kTotalDepthLineX, kBoxTop), QPointF(kTotalDepthLineX, kBoxBottom));

    widthDimension(p, kReliefBase);
}

void drawRelief(QPainter& p, bool darkHigh)
{
    reliefBars(p, kReliefBase, kBoxTop, darkHigh);
    depthDimension(p, kBoxTop, kReliefBase);
    widthDimension(p, kReliefBase);
}

void drawEmbossed(QPainter& p, bool darkHigh)
{
    // The box is full up to its top; the relief stands on it.
    hatchedRect(p, QRect(kInnerLeft, kBoxTop, kInnerRight - kInnerLeft, kReliefBase - kBoxTop));
    reliefBars(p, kBoxTop, kEmbossedTop, darkHigh);
    depthDimension(p, kEmbossedTop, kBoxTop);
    widthDimension(p, kBoxTop);
}

}  // namespace

DimensionAnchors dimensionAnchors()
{
    DimensionAnchors a;
    a.borderLineEnd = QPoint(kInnerLeft + kBorderRunOut, kBorderLineY);
    a.totalDepthLine = QPoint(kTotalDepthLineX, (kBoxTop + kBoxBottom) / 2);
    a.reliefDepthLine = QPoint(kDepthLineX, (kBoxTop + kReliefBase) / 2);
    a.embossedDepthLine = QPoint(kDepthLineX, (kEmbossedTop + kBoxTop) / 2);
    a.widthLine = QPoint((kInnerLeft + kInnerRight) / 2, kWidthLineY);
    a.widthArrowLeft = kInnerRight - static_cast<int>(kArrowSize) - 1;
    a.outlineRight = kOuterRight + 1;  // the outline pen is 2 wide
    return a;
}

QPixmap drawDimensionPicture(DimensionDrawing which)
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (which) {
    case DimensionDrawing::Box: drawBox(p); break;
    case DimensionDrawing::ReliefDarkHigh: drawRelief(p, true); break;
    case DimensionDrawing::ReliefDarkLow: drawRelief(p, false); break;
    case DimensionDrawing::EmbossedDarkHigh: drawEmbossed(p, true); break;
    case DimensionDrawing::EmbossedDarkLow: drawEmbossed(p, false); break;
    }
    return pixmap;
}

}  // namespace korvante
