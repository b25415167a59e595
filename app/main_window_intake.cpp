// Picture intake in the main window: the open command, loading, statistics,
// the edge hint and the edge colour command.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <optional>
#include <QTimer>
#include <QToolButton>
#include <new>

#include "app/error_text.h"
#include "app/main_window.h"
#include "app/number_format.h"
#include "app/user_dialogs.h"
#include "app/preview_image.h"
#include "app/speed_button_group.h"
#include "image/load_picture.h"

namespace korvante {
namespace {

// Restores the normal cursor however the command ends.
struct WaitCursor {
    // The override cursor is set on construction and restored on destruction; copying is deleted
    // so each set has exactly one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

const QColor kHintRed(255, 0, 0);
const QColor kHintGray(128, 128, 128);

}  // namespace

void MainWindow::openPicture()
{
    if (const std::optional<QString> fileName = dialogs_->chooseOpenFile(this, openFolder_))
        loadPicture(*fileName);
}

// Reads the file into a local picture first; only a complete read replaces the document's picture
// and updates the recent list, folder, actions and edge buttons. Returns false after showing the
// error when the read fails.
bool MainWindow::loadPicture(const QString& fileName)
{
    const QString shownName = QDir::toNativeSeparators(fileName);
    // The previous picture stays in place until the new one is read
    // completely, so a failed read leaves everything as it was.
    Picture loaded;
    QString error;
    {
        // The block ends the wait cursor before the error box appears, so the box is not shown
        // under a busy cursor.
        WaitCursor wait;
        try {
            // encodeName converts the name to the local file-system encoding, so names outside
            // ASCII reach the loader as the system spells them.
            loaded = loadPictureFile(QFile::encodeName(fileName).toStdString());
        } catch (...) {
            error = failureText(std::current_exception(), shownName,
                                tr("%1: the picture is too large for the memory available.").arg(shownName));
        }
    }
    if (!error.isEmpty()) {
        showError(error);
        return false;
    }
    // A second wait cursor covers handing the picture to the document and the updates that follow.
    WaitCursor wait;
    // The type is read before the move, since loaded is moved into the document on the next line.
    const PictureType type = loaded.type;
    document_->setPicture(std::move(loaded), fileName);
    addRecentFile(fileName);
    openFolder_ = QFileInfo(fileName).absolutePath();
    recentMenu->menuAction()->setEnabled(true);
    if (type == PictureType::Color)
        setStatusText(tr("Color image converted in grayscale"));

    saveAction->setEnabled(true);
    previewAction->setEnabled(true);
    darkEdgeButton->setEnabled(true);
    brightEdgeButton->setEnabled(true);

    // Allowing all buttons up lets both stay up when neither edge colour is uniform; the dark
    // button is down when the frame is uniformly dark, and a uniformly bright frame puts the
    // bright button down instead.
    edgeButtons->setAllowAllUp(true);
    edgeButtons->setDown(darkEdgeButton, document_->frameIsUniform(false));
    if (document_->frameIsUniform(true))
        edgeButtons->setDown(brightEdgeButton, true);
    else
        brightEdgeButton->setChecked(false);

    setStatusText(tr("File %1 loaded").arg(shownName));
    // A preparation this picture cannot take, or still being made, is told instead.
    shownNotice_.clear();
    showPrepared();
    pictureView->setToolTip(tr("Preview grayscale image") + QLatin1Char('\n') + shownName);
    updateEdgeHint();
    return true;
}

void MainWindow::showPicture()
{
    const Picture& picture = document_->picture();
    fitPreviewImage();
    switch (picture.type) {
    case PictureType::Color: pictureTypeLabel->setText(tr("Color image")); break;
    case PictureType::BlackWhite: pictureTypeLabel->setText(tr("Black/white")); break;
    case PictureType::Grayscale: pictureTypeLabel->setText(tr("Grayscale")); break;
    }
    maxGrayLabel->setText(QString::number(picture.maxGray));
    minGrayLabel->setText(QString::number(picture.minGray));
    showLevelRange();
    showPictureStatistics();
    viewShowsThisPicture_ = false;
    showPrepared();
    updateEdgeHint();
}

void MainWindow::showLevelRange()
{
    const Picture& picture = document_->picture();
    const std::optional<ElevationGrid>& grid = picture.grid;
    // With no-data cells the top level marks them, the data end below it.
    const int top = picture.levelCount() - (picture.raster.hasNoData() ? 2 : 1);
    levelRangeCaption->setText(grid ? tr("(0 lowest, %1 highest)").arg(top)
                                    : tr("(0 black, %1 white)").arg(top));
    for (QLabel* label : {elevationCaption, elevationLabel})
        label->setVisible(grid.has_value());
    if (grid)
        elevationLabel->setText(QStringLiteral("%1 – %2")
                                    .arg(QLocale().toString(grid->lowest, 'g', 10),
                                         QLocale().toString(grid->highest, 'g', 10)));
}

void MainWindow::showPictureStatistics()
{
    const HeightRaster& raster = document_->picture().raster;
    const std::int64_t w = raster.width();
    const std::int64_t h = raster.height();
    pictureWidthLabel->setText(QString::number(w));
    pictureHeightLabel->setText(QString::number(h));
    // Width times height is formed in 64 bits before the conversion to double, so a very large
    // picture does not overflow.
    pixelCountLabel->setText(FormatMinus14_0n(static_cast<double>(w * h)));
    grayLevelsLabel->setText(QString::number(document_->picture().grayLevelCount));
}

void MainWindow::updateEdgeHint()
{
    if (!document_->hasPicture())
        return;
    edgeHintLabel->setVisible(document_->wantsEdgeColour());
}

// After the first click one edge button always stays down; true paints the edge bright, false
// paints it dark.
void MainWindow::edgeButtonClicked(QToolButton* sender)
{
    if (!document_->hasPicture())
        return;
    edgeButtons->setAllowAllUp(false);
    document_->paintEdge(sender == brightEdgeButton);
    setStatusText(tr("Edgecolor changed"));
}

// Each call swaps the colour of a shown hint: red becomes gray, and any other colour becomes red.
void MainWindow::blinkEdgeHint()
{
    // A hidden hint keeps its colour and reappears in it.
    if (edgeHintLabel->isHidden())
        return;
    QPalette pal = edgeHintLabel->palette();
    const bool red = pal.color(QPalette::WindowText) == kHintRed;
    pal.setColor(QPalette::WindowText, red ? kHintGray : kHintRed);
    edgeHintLabel->setPalette(pal);
}

}  // namespace korvante
