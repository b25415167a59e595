#pragma once
// The "Info" window: product name, version, maker's notice and two pictures
// that take turns when clicked.
#include <QDialog>
#include <QLabel>

class QPushButton;
class QFrame;

namespace korvante {

// A picture that reports clicks.
class TClickablePicture : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    TClickablePicture* ProgramIcon = nullptr;
    TClickablePicture* SecondPicture = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Notice = nullptr;
    QLabel* Comments = nullptr;
    QLabel* LabelBit = nullptr;
    QPushButton* OKButton = nullptr;

    void ProgramIconClick();
    void SecondPictureClick();
};

}  // namespace korvante
