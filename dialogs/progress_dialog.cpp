#include "dialogs/progress_dialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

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

    progressBar = new ProgressBar(this);
    progressBar->setObjectName(QStringLiteral("ProgressBar"));
    progressBar->setFixedHeight(16);
    progressBar->setMax(100);
    progressBar->setStep(1);
    progressBar->setTextVisible(false);

    progressLabel = new QLabel(this);
    progressLabel->setObjectName(QStringLiteral("LabelFortschritt"));
    progressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setLabelText(tr("Computed Records: 0"));

    abortButton = new QPushButton(tr("Abort"), this);
    abortButton->setObjectName(QStringLiteral("CancelBtn"));
    abortButton->setMinimumSize(75, 25);
    // Enter must not abort a pass by accident; only Escape stands for Abort.
    abortButton->setAutoDefault(false);
    connect(abortButton, &QPushButton::clicked, this, &ProgressDialog::abortClicked);

    // The label keeps room for its three lines from the start, so the
    // dialog does not jump when the first row arrives, and the button sits
    // below them whatever the font and the language.
    const QFontMetrics metrics(progressLabel->font());
    RowProgress widest;
    widest.rowsDone = widest.rowsTotal = 99999;
    widest.cellsDone = widest.cellsTotal = 9999999999;
    widest.elapsedSeconds = 99 * 60 + 59;
    const QSize needed = metrics.size(0, rowText(widest));
    progressLabel->setMinimumSize(std::max(needed.width(), 273), needed.height());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(progressBar);
    layout->addWidget(progressLabel, 1);
    layout->addWidget(abortButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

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
        // Escape must reach Abort even where the window system does not
        // give a newly shown window the keyboard by itself.
        activateWindow();
        raise();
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
}

}  // namespace korvante
