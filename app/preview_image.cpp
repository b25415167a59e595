/*
 * Turns a height raster into a gray QImage and paints that image across the whole widget.
 * grayImage scales each sample so the raster's top level becomes white, 255 in an 8-bit image and
 * 65535 in a 16-bit one; setPicture stores the image and asks for a repaint.
 */
#include "app/preview_image.h"

#include <QPainter>

#include <vector>

namespace korvante {

QImage grayImage(const HeightRaster& raster)
{
    const bool bytes = raster.byteSamples();
    QImage image(raster.width(), raster.height(),
                 bytes ? QImage::Format_Grayscale8 : QImage::Format_Grayscale16);
    // A failed allocation gives a null image, which is returned as it is.
    if (image.isNull())
        return image;
    // A top level of 0 counts as 1 so the division below has a nonzero divisor.
    const std::uint32_t top = raster.topLevel() > 0 ? raster.topLevel() : 1;
    const std::uint32_t white = bytes ? 255 : 65535;
    // A one-row buffer the width of the raster, handed to row for each line.
    std::vector<Sample> widened(static_cast<std::size_t>(raster.width()));
    for (int y = 0; y < raster.height(); ++y) {
        const Sample* in = raster.row(y, widened.data());
        uchar* line = image.scanLine(y);
        for (int x = 0; x < raster.width(); ++x) {
            // Example: with top 3 in an 8-bit image, sample 2 gives 2 * 255 / 3 = 170.
            const std::uint32_t v = std::uint32_t{in[x]} * white / top;
            if (bytes)
                line[x] = static_cast<uchar>(v);
            else
                reinterpret_cast<quint16*>(line)[x] = static_cast<quint16>(v);
        }
    }
    return image;
}

void PreviewImage::setPicture(const QImage& image)
{
    image_ = image;
    update();
}

void PreviewImage::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image_);
}

}  // namespace korvante
