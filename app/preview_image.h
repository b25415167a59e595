#pragma once
// Shows the gray picture stretched to the control, pixel for pixel without
// smoothing, so single pixels stay visible on small pictures.
#include <QImage>
#include <QWidget>

namespace korvante {

class TPreviewImage : public QWidget {
    Q_OBJECT

public:
    explicit TPreviewImage(QWidget* parent = nullptr) : QWidget(parent) {}

    void SetPicture(const QImage& image);
    const QImage& Picture() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace korvante
