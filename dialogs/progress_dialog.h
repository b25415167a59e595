#pragma once
// The modeless progress dialog of a relief pass: a bar, three lines of counts
// and elapsed time, and an Abort button whose flag the pass reads after every
// row. One dialog is created at start and reused for every pass.
#include <cstdint>

#include <QDialog>

#include "relief/pass.h"

class QLabel;
class QPushButton;

namespace korvante {

class ProgressBar;

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);

    ProgressBar* progressBar = nullptr;
    QLabel* progressLabel = nullptr;
    QPushButton* abortButton = nullptr;

    // True once the user pressed Abort; cleared whenever the dialog is shown.
    bool cancelled() const { return cancelled_; }
    void setCancelled(bool cancelled) { cancelled_ = cancelled; }

    // Before the first row of a pass over a width x height picture: the bar
    // counts the (width - 1) x (height - 1) cells from 0 and the dialog
    // appears. The label keeps the previous pass's text until a row is done.
    void beginPass(std::int32_t width, std::int32_t height);

    // After a row (not necessarily every one): the bar goes to the cells
    // done and the label shows the rows, the cells and the time so far.
    void rowDone(const RowProgress& progress);

    // The label text for one row, as rowDone shows it.
    static QString rowText(const RowProgress& progress);

public slots:
    void abortClicked();

signals:
    // Emitted by abortClicked, so that a pass on another thread learns of it.
    void aborted();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setLabelText(const QString& text);
    void centreOnScreen();

    bool cancelled_ = false;
    bool placed_ = false;
};

}  // namespace korvante
