#include "app/preview_image.h"

#include <QPainter>

namespace korvante {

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
