#pragma once
// The "Tips" window: a read-only page of usage notes with an OK button.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QFrame;

namespace korvante {

class TipsWindow : public QDialog {
    Q_OBJECT

public:
    explicit TipsWindow(QWidget* parent = nullptr);

    // tip text number 1 .. 18 in the current language.
    static QString tip(int number);

    QPlainTextEdit* tipsText = nullptr;
    QFrame* bottomPanel = nullptr;
    QPushButton* okButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fillText();
};

}  // namespace korvante
