#include "app/preview_image.h"

#include <QPainter>

namespace korvante {

void TPreviewImage::SetPicture(const QImage& image)
{
    image_ = image;
    update();
}

void TPreviewImage::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), image_);
}

}  // namespace korvante
