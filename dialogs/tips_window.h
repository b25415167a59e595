#pragma once
// The "Tips" window: a read-only page of usage notes with an OK button.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QFrame;

namespace korvante {

class TFormHinweise : public QDialog {
    Q_OBJECT

public:
    explicit TFormHinweise(QWidget* parent = nullptr);

    // Tip text number 1 .. 18 in the current language.
    static QString Tip(int number);

    QPlainTextEdit* RichEdit1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillText();
};

}  // namespace korvante
