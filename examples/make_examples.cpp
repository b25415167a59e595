// Draws the sample pictures of examples/: make-examples DIR
//   text-plate.bmp  dark lettering on white, the edge all white (emboss it)
//   gradient.bmp    a left-to-right ramp inside a uniform black frame
//   photo.jpg       a colour landscape, for the colour-to-gray path
//   medallion.png   a round relief with a black edge, for the PNG path
// The lettering uses its own stroke shapes, not a font, so the pictures come
// out the same on every machine with the same Qt.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

// Strokes of a letter in a 4 x 6 cell, each a polyline of (x, y) points.
using Stroke = std::vector<QPointF>;
// The map is built on the first call and shared afterwards. In each cell x runs right and y runs
// down from the top-left corner, so 'T' has its bar at y 0. A character missing from the map makes
// at() in textPath throw std::out_of_range.
const std::map<char, std::vector<Stroke>>& letters()
{
    static const std::map<char, std::vector<Stroke>> letters = {
        {'K', {{{0, 0}, {0, 6}}, {{4, 0}, {0, 3.5}}, {{1.3, 2.5}, {4, 6}}}},
        {'O', {{{1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}}}},
        {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
        {'V', {{{0, 0}, {2, 6}, {4, 0}}}},
        {'A', {{{0, 6}, {2, 0}, {4, 6}}, {{0.8, 3.8}, {3.2, 3.8}}}},
        {'N', {{{0, 6}, {0, 0}, {4, 6}, {4, 0}}}},
        {'T', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}},
        {'E', {{{4, 0}, {0, 0}, {0, 6}, {4, 6}}, {{0, 3}, {3, 3}}}},
        {'3', {{{0, 0}, {4, 0}, {2, 2.5}, {3, 2.5}, {4, 3.5}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
        {'D', {{{0, 0}, {2.5, 0}, {4, 1.5}, {4, 4.5}, {2.5, 6}, {0, 6}, {0, 0}}}},
        {' ', {}},
    };
    return letters;
}

QPainterPath textPath(const char* text, QPointF origin, double unit, double advance)
{
    QPainterPath path;
    QPointF at = origin;
    for (const char* c = text; *c; ++c) {
        for (const Stroke& stroke : letters().at(*c)) {
            // moveTo starts a new subpath, so one stroke is never joined to the one before it.
            path.moveTo(at + stroke.front() * unit);
            for (std::size_t i = 1; i < stroke.size(); ++i)
                path.lineTo(at + stroke[i] * unit);
        }
        at.rx() += advance * unit;
    }
    return path;
}

// A quality of -1 leaves the choice to the writer's default; only the JPEG call passes a value.
// The path goes to standard output on success and to standard error on failure, and the caller
// turns the result into the exit code.
bool save(const QImage& image, const QDir& dir, const char* name, const char* format, int quality = -1)
{
    const QString path = dir.filePath(name);
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "make-examples: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

QImage textPlate()
{
    // The picture starts all white at 255. Every stroke stays inside with a margin, half its pen
    // width included, so the outermost pixels stay 255 and the picture has a single border colour.
    QImage image(480, 160, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(textPath("KORVANTE", {34, 44}, 9, 5.5));
    p.setPen(QPen(QColor(110, 110, 110), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(34, 120), QPointF(446, 120));
    p.setPen(QPen(QColor(70, 70, 70), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // At unit 3 this second text is 18 pixels high, from y 128 to 146, just below the rule drawn
    // at y 120.
    p.drawPath(textPath("3D", {222, 128}, 3, 5.5));
    return image;
}

QImage gradient()
{
    QImage image(300, 200, QImage::Format_Grayscale8);
    // The whole picture starts black and the ramp fills only the inner 280 x 180 rectangle,
    // leaving a 10-pixel frame of 0 on every side. The ramp's x 10 to 290 matches the rectangle,
    // so gray rises from 20 at its left to 255 at its right.
    image.fill(0);
    QPainter p(&image);
    QLinearGradient ramp(10, 0, 290, 0);
    ramp.setColorAt(0, QColor(20, 20, 20));
    ramp.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(QRect(10, 10, 280, 180), ramp);
    return image;
}

// A small deterministic noise so that the landscape looks photographed.
int grain(int x, int y)
{
    // Multiplications and an xor-shift mix x and y into 32 unsigned bits, wrapping as unsigned
    // arithmetic does. The top byte modulo 13 gives 0..12, which is shifted to -6..6. The same (x,
    // y) always gives the same value, so every run draws the same picture.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h >> 24) % 13) - 6;
}

QImage photo()
{
    // This image is never cleared; the sky fill over the full 480 x 320 covers every pixel before
    // anything else is drawn.
    QImage image(480, 320, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 190);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(200, 220, 240));
    p.fillRect(0, 0, 480, 320, sky);
    // The sun fades to full transparency at radius 40 around (360, 70). Beyond that radius the
    // gradient keeps its last, transparent colour, so the corners of the 120-pixel square leave
    // the sky unchanged.
    QRadialGradient sun(360, 70, 40);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(0.6, QColor(255, 220, 120));
    sun.setColorAt(1, QColor(255, 220, 120, 0));
    p.fillRect(300, 10, 120, 120, sun);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 100, 120));
    p.drawPolygon(
        QPolygonF({{0, 240}, {0, 190}, {70, 95}, {120, 140}, {190, 60}, {270, 150}, {330, 110}, {480, 190}, {480, 240}}));
    p.setBrush(QColor(240, 240, 250));
    // The snow cap shares the peak point (190, 60) with the mountain polygon, so it sits on the
    // summit.
    p.drawPolygon(QPolygonF({{190, 60}, {168, 86}, {185, 80}, {200, 92}, {214, 80}}));
    QLinearGradient meadow(0, 180, 0, 320);
    meadow.setColorAt(0, QColor(90, 150, 60));
    meadow.setColorAt(1, QColor(40, 90, 30));
    p.setBrush(meadow);
    QPainterPath hills;
    hills.moveTo(0, 200);
    hills.cubicTo(120, 170, 220, 230, 480, 185);
    hills.lineTo(480, 320);
    hills.lineTo(0, 320);
    p.drawPath(hills);
    p.setBrush(QColor(70, 120, 170));
    p.drawEllipse(QRectF(60, 240, 220, 50));
    // Seven trees stand 22 pixels apart from x 320, their bases stepping down by 12 pixels in a
    // cycle of three; each green is 6 brighter than the one before.
    for (int i = 0; i < 7; ++i) {
        const double x = 320 + i * 22, y = 230 + (i % 3) * 12;
        p.setBrush(QColor(90, 60, 30));
        p.drawRect(QRectF(x - 2, y, 4, 18));
        p.setBrush(QColor(30, 80 + i * 6, 35));
        p.drawPolygon(QPolygonF({{x - 12, y + 4}, {x, y - 34}, {x + 12, y + 4}}));
    }
    // The painter is ended before the pixels are rewritten directly, so that all drawing is
    // finished first.
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int g = grain(x, y);
            // The same grain goes to all three channels, which shifts brightness without tinting;
            // each channel is clamped to 0..255.
            row[x] = qRgb(std::clamp(qRed(row[x]) + g, 0, 255), std::clamp(qGreen(row[x]) + g, 0, 255),
                          std::clamp(qBlue(row[x]) + g, 0, 255));
        }
    }
    return image;
}

QImage medallion()
{
    QImage image(160, 160, QImage::Format_Grayscale8);
    // Starting black, with the dome of radius 70 centred at (80, 80), leaves at least 10 pixels of
    // 0 around it, so every outermost pixel has the darkest level.
    image.fill(0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The focal point (62, 62), up and left of the centre, puts the brightest spot off centre.
    QRadialGradient dome(80, 80, 70, 62, 62);
    dome.setColorAt(0, QColor(255, 255, 255));
    dome.setColorAt(1, QColor(60, 60, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(dome);
    p.drawEllipse(QPointF(80, 80), 70, 70);
    p.setPen(QPen(QColor(30, 30, 30), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // At unit 6 the letter's 24 x 36 cell runs from (68, 62) to (92, 98), centred on the dome at
    // (80, 80).
    p.drawPath(textPath("K", {68, 62}, 6, 5));
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-examples DIR\n");
        return 2;
    }
    // The folder must already exist; nothing is created.
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "make-examples: %s is not a folder\n", argv[1]);
        return 1;
    }
    // Each save is tried even after an earlier failure, because ok is tested after the call. The
    // exit code is 1 if any save failed and 2 for a wrong argument count.
    bool ok = save(textPlate(), dir, "text-plate.bmp", "BMP");
    ok = save(gradient(), dir, "gradient.bmp", "BMP") && ok;
    ok = save(photo(), dir, "photo.jpg", "JPEG", 85) && ok;
    ok = save(medallion(), dir, "medallion.png", "PNG") && ok;
    return ok ? 0 : 1;
}
