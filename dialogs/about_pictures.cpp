/*
 * Draws both Info pictures from one height field of the letter K over the unit square.
 * aboutReliefPicture shades every pixel by its height and by the change in height toward the upper
 * left. aboutGridPicture draws a 14 x 18 wire grid whose points are pushed right and up by the
 * same height, so the letter stands out of a flat mesh.
 */
#include "dialogs/about_pictures.h"

#include <QImage>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace korvante {
namespace {

// height field of a bold K with soft flanks, 0..1 over the unit square.
double reliefHeightAt(double u, double v)
{
    // Full strength well inside the half width, then falling to 0 over 1/12 at the edge: bar(0,
    // 0.08) = 0.96 and bar(0.08, 0.08) = 0.
    auto bar = [](double d, double half) { return std::clamp((half - std::abs(d)) * 12.0, 0.0, 1.0); };
    double h = 0.0;
    // The letter covers only v between 0.12 and 0.88; above and below that the height is 0.
    if (v > 0.12 && v < 0.88) {
        h = std::max(h, bar(u - 0.3, 0.08));
        // Each arm is centred where its value is 0: at v = 0.2 the upper arm lies at u = 0.38 +
        // 0.3 × 0.9 = 0.65, and both arms meet at u = 0.38 when v = 0.5.
        const double diagUp = (u - 0.38) - (0.5 - v) * 0.9;
        const double diagDown = (u - 0.38) - (v - 0.5) * 0.9;
        if (u > 0.33 && u < 0.8) {
            // The ranges below 0.52 and above 0.48 overlap, so the two arms join without a gap in
            // the middle.
            if (v < 0.52)
                h = std::max(h, bar(diagUp, 0.07));
            if (v > 0.48)
                h = std::max(h, bar(diagDown, 0.07));
        }
    }
    return h;
}

}  // namespace

QPixmap aboutReliefPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // u and v run from 0 up to just below 1, so the field is sampled once per pixel.
            const double u = double(x) / width;
            const double v = double(y) / height;
            const double du = 1.0 / width;
            // Light from the upper left: brighter where the surface rises that way.
            const double slope = (reliefHeightAt(u, v) - reliefHeightAt(u - du, v - du)) * 4.0;
            const double base = 150 + reliefHeightAt(u, v) * 60;
            // The base lies between 150 and 210, and the slope term brightens or darkens it; the
            // clamp keeps the result within 0..255.
            const int g = std::clamp(static_cast<int>(base + slope * 60), 0, 255);
            // Red and green are cut to 90% and 95% of blue, giving a cool grey: g = 200 gives
            // (180, 190, 200).
            image.setPixel(x, y, qRgb(g * 9 / 10, g * 19 / 20, g));
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap aboutGridPicture(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(QColor(16, 24, 48));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(120, 220, 160), 1));
    // 14 columns and 18 rows of cells need 15 vertical and 19 horizontal lines, so the loops below
    // run up to <= columns and <= rows.
    const int columns = 14;
    const int rows = 18;
    auto project = [&](int c, int r) {
        const double u = double(c) / columns;
        const double v = double(r) / rows;
        const double h = reliefHeightAt(u, v);
        // Margins are 8 px at the left, right and top and 16 px at the bottom. Full height moves a
        // point 8 px right and 14 px up; on flat ground c = 14 lands at width - 8.
        return QPointF(8 + u * (width - 16) + h * 8, 8 + v * (height - 24) - h * 14);
    };
    for (int r = 0; r <= rows; ++r) {
        QPainterPath line;
        line.moveTo(project(0, r));
        for (int c = 1; c <= columns; ++c)
            line.lineTo(project(c, r));
        p.drawPath(line);
    }
    for (int c = 0; c <= columns; ++c) {
        QPainterPath line;
        line.moveTo(project(c, 0));
        for (int r = 1; r <= rows; ++r)
            line.lineTo(project(c, r));
        p.drawPath(line);
    }
    return pixmap;
}

}  // namespace korvante
