#include "dialogs/progress_dialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "dialogs/progress_bar.h"

namespace korvante {

namespace {

// "%dmin %ds" of whole elapsed seconds, in every language.
QString durationText(std::int64_t elapsedSeconds)
{
    return QStringLiteral("%1min %2s")
        .arg(QString::number(elapsedSeconds / 60), QString::number(elapsedSeconds % 60));
}

}  // namespace

ProgressDialog::ProgressDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FortschrittDlg"));
    setWindowTitle(tr("Processing"));
    setModal(false);
    setFixedSize(308, 130);

    progressBar = new ProgressBar(this);
    progressBar->setObjectName(QStringLiteral("ProgressBar"));
    progressBar->setGeometry(16, 16, 273, 16);
    progressBar->setMax(100);
    progressBar->setStep(1);
    progressBar->setTextVisible(false);

    progressLabel = new QLabel(this);
    progressLabel->setObjectName(QStringLiteral("LabelFortschritt"));
    progressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    progressLabel->move(16, 48);
    setLabelText(tr("Computed Records: 0"));

    abortButton = new QPushButton(tr("Abort"), this);
    abortButton->setObjectName(QStringLiteral("CancelBtn"));
    abortButton->setGeometry(108, 94, 75, 25);
    // Enter must not abort a pass by accident; only Escape stands for Abort.
    abortButton->setAutoDefault(false);
    connect(abortButton, &QPushButton::clicked, this, &ProgressDialog::abortClicked);

    centreOnScreen();
}

void ProgressDialog::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void ProgressDialog::beginPass(std::int32_t width, std::int32_t height)
{
    const std::int64_t rowCells = std::max<std::int64_t>(std::int64_t{width} - 1, 0);
    const std::int64_t rows = std::max<std::int64_t>(std::int64_t{height} - 1, 0);
    progressBar->setMax(rowCells * rows);
    progressBar->setPosition(0);
    show();
}

void ProgressDialog::rowDone(const RowProgress& progress)
{
    // Rows may come a few at a time: the bar goes to the cells done.
    progressBar->setPosition(progress.cellsDone);
    setLabelText(rowText(progress));
}

QString ProgressDialog::rowText(const RowProgress& progress)
{
    const QString lines = tr("Computed records: %1 of %2") + QStringLiteral("\r\n") +
                          tr("Computed surfaces: %3 of %4") + QStringLiteral("\r\n") +
                          tr("Duration: %5");
    return lines.arg(QString::number(progress.rowsDone), QString::number(progress.rowsTotal),
                     QString::number(progress.cellsDone), QString::number(progress.cellsTotal),
                     durationText(progress.elapsedSeconds));
}

void ProgressDialog::abortClicked()
{
    cancelled_ = true;
    emit aborted();
    hide();
}

void ProgressDialog::showEvent(QShowEvent* event)
{
    // A window system restoring the dialog is not a new pass.
    if (!event->spontaneous()) {
        cancelled_ = false;
        // The frame is known only now; later shows keep where the user put it.
        if (!placed_) {
            placed_ = true;
            centreOnScreen();
        }
    }
    QDialog::showEvent(event);
}

void ProgressDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would only reject (hide) on Escape; here it means Abort.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        abortButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressDialog::setLabelText(const QString& text)
{
    progressLabel->setText(text);
    progressLabel->adjustSize();
}

}  // namespace korvante
