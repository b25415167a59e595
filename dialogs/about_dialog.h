#pragma once
// The "info" window: product name, version, maker's notice and two pictures
// that take turns when clicked.
#include <QDialog>
#include <QLabel>

class QPushButton;
class QFrame;

namespace korvante {

// A picture that reports clicks.
class ClickablePicture : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QFrame* bottomPanel = nullptr;
    ClickablePicture* programIcon = nullptr;
    ClickablePicture* secondPicture = nullptr;
    QLabel* productName = nullptr;
    QLabel* version = nullptr;
    QLabel* Notice = nullptr;
    QLabel* comments = nullptr;
    QLabel* labelBit = nullptr;
    QPushButton* okButton = nullptr;

    void programIconClick();
    void secondPictureClick();
};

}  // namespace korvante
