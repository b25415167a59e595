/*
 * Builds a gray QImage pixel by pixel from the callback and saves it to disk, with Qt choosing the
 * file format from the path's extension.
 */
#include "support/gray_picture.h"

#include <QImage>
#include <QString>
#include <stdexcept>

namespace korvante::test {

void writeGrayPicture(const std::string& path, int width, int height,
                      const std::function<std::uint8_t(int x, int y)>& gray)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Equal red, green and blue store the gray exactly in RGB32; qRgb sets the alpha byte
            // opaque.
            const int g = gray(x, y);
            line[x] = qRgb(g, g, g);
        }
    }
    if (!image.save(QString::fromStdString(path)))
        throw std::runtime_error("cannot write the fixture " + path);
}

}  // namespace korvante::test
