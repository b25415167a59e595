#pragma once
// A lithophane with a light behind it, beside the picture it is made of, so
// that contrast lost or shifted shows before anything is printed.
#include <QDialog>
#include <QImage>

class QLabel;

namespace korvante {

class BacklitView : public QDialog {
    Q_OBJECT

public:
    explicit BacklitView(QWidget* parent = nullptr);

    // Both images at the same size; note is a line of figures below them.
    void setImages(const QImage& picture, const QImage& backlit, const QString& note);
    const QImage& picture() const { return picture_; }
    const QImage& backlit() const { return backlit_; }
    QString note() const;

private:
    QImage picture_;
    QImage backlit_;
    QLabel* pictureLabel_ = nullptr;
    QLabel* backlitLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
};

}  // namespace korvante
