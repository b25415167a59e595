#pragma once
// Shows the gray picture stretched to the control, pixel for pixel without
// smoothing, so single pixels stay visible on small pictures.
#include <QImage>
#include <QWidget>

#include "relief/height_raster.h"

namespace korvante {

// The levels spread from black to white whatever their count; a picture of
// more than 256 levels keeps them in a 16-bit image.
QImage grayImage(const HeightRaster& raster);

class PreviewImage : public QWidget {
    Q_OBJECT

public:
    explicit PreviewImage(QWidget* parent = nullptr) : QWidget(parent) {}

    void setPicture(const QImage& image);
    const QImage& picture() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace korvante
