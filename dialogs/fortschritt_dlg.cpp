/*
 * Drives a non-modal progress window for a pass over a picture. BeginPass sizes the bar to the
 * number of cells and shows the window; each RowDone advances the bar by one row of cells and
 * rewrites the text. Abort, or Escape, sets cancelled_, emits Aborted and hides the window. A show
 * started by the program clears cancelled_ and centres the window the first time only.
 */
#include "dialogs/fortschritt_dlg.h"

#include <algorithm>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "dialogs/progress_bar.h"
#include "relief/mapping.h"

namespace korvante {

TFortschrittDlg::TFortschrittDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FortschrittDlg"));
    setWindowTitle(tr("Processing"));
    setModal(false);
    setFixedSize(308, 130);

    ProgressBar = new TProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(16, 16, 273, 16);
    // A provisional maximum; BeginPass replaces it for each pass.
    ProgressBar->SetMax(100);
    ProgressBar->SetStep(1);
    ProgressBar->setTextVisible(false);

    LabelFortschritt = new QLabel(this);
    LabelFortschritt->setObjectName(QStringLiteral("LabelFortschritt"));
    LabelFortschritt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelFortschritt->move(16, 48);
    SetLabelText(tr("Computed Records: 0"));

    CancelBtn = new QPushButton(tr("Abort"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(108, 94, 75, 25);
    // Enter must not abort a pass by accident; only Escape stands for Abort.
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &TFortschrittDlg::CancelBtnClick);

    // The frame may not yet include the window decoration here, so showEvent centres the window
    // again on its first show.
    CentreOnScreen();
}

void TFortschrittDlg::CentreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFortschrittDlg::BeginPass(std::int32_t width, std::int32_t height)
{
    // A grid of width × height points has (width - 1) × (height - 1) cells: 200 × 100 gives 199 ×
    // 99 = 19701. The product is taken in 64 bits, and a side of 0 or 1 gives 0.
    rowCells_ = std::max<std::int64_t>(std::int64_t{width} - 1, 0);
    const std::int64_t rows = std::max<std::int64_t>(std::int64_t{height} - 1, 0);
    ProgressBar->SetMax(rowCells_ * rows);
    ProgressBar->SetPosition(0);
    show();
}

void TFortschrittDlg::RowDone(const TRowProgress& progress)
{
    // Each call adds one full row of cells, so the bar reaches its maximum after height - 1 calls.
    ProgressBar->StepBy(rowCells_);
    SetLabelText(RowText(progress));
}

QString TFortschrittDlg::RowText(const TRowProgress& progress)
{
    // All five placeholders live in one string, so arg fills them in order and a translation can
    // move them around.
    const QString lines = tr("Computed records: %1 of %2") + QStringLiteral("\r\n") +
                          tr("Computed surfaces: %3 of %4") + QStringLiteral("\r\n") +
                          tr("Duration: %5");
    return lines.arg(QString::number(progress.RowsDone), QString::number(progress.RowsTotal),
                     QString::number(progress.CellsDone), QString::number(progress.CellsTotal),
                     QString::fromStdString(FormatDuration(progress.ElapsedSeconds)));
}

void TFortschrittDlg::CancelBtnClick()
{
    // cancelled_ stays true after the window hides, until the program shows it again for the next
    // pass.
    cancelled_ = true;
    emit Aborted();
    hide();
}

void TFortschrittDlg::showEvent(QShowEvent* event)
{
    // A window system restoring the dialog is not a new pass.
    if (!event->spontaneous()) {
        // Only a show started by the program counts as a new pass; a show from the window system
        // leaves the abort state alone.
        cancelled_ = false;
        // The frame is known only now; later shows keep where the user put it.
        if (!placed_) {
            placed_ = true;
            CentreOnScreen();
        }
    }
    QDialog::showEvent(event);
}

void TFortschrittDlg::keyPressEvent(QKeyEvent* event)
{
    // QDialog would only reject (hide) on Escape; here it means Abort.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through click() runs the same slot as the button, so Escape also sets cancelled_,
        // emits Aborted and hides.
        CancelBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFortschrittDlg::SetLabelText(const QString& text)
{
    LabelFortschritt->setText(text);
    // The label was placed with move() only, so adjustSize makes it large enough for the
    // three-line text.
    LabelFortschritt->adjustSize();
}

}  // namespace korvante
