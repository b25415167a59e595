// picture intake in the main window: the open command, loading, statistics,
// the edge hint and the edge colour command.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <new>

#include "app/error_text.h"
#include "app/main_window.h"
#include "app/number_format.h"
#include "app/open_picture_dialog.h"
#include "app/preview_image.h"
#include "app/speed_button_group.h"
#include "image/load_picture.h"
#include "relief/mapping.h"

namespace korvante {
namespace {

// Restores the normal cursor however the command ends.
struct WaitCursor {
    // The override cursor stacks, so each constructor is matched by exactly one restore in the
    // destructor.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The raster is copied row by row because QImage scan lines are padded to a multiple of four
// bytes. An image that could not be allocated comes back null and is returned without copying.
QImage toImage(const GrayRaster& raster)
{
    QImage image(raster.width(), raster.height(), QImage::Format_Grayscale8);
    if (image.isNull())
        return image;
    for (int y = 0; y < raster.height(); ++y)
        std::copy_n(raster.row(y), raster.width(), image.scanLine(y));
    return image;
}

// The two colours the edge hint alternates between while it blinks.
const QColor kHintRed(255, 0, 0);
const QColor kHintGray(128, 128, 128);

}  // namespace

void MainWindow::openPicture()
{
    const QString fileName = runOpenPictureDialog(this);
    if (!fileName.isEmpty())
        loadPicture(fileName);
}

bool MainWindow::loadPicture(const QString& fileName)
{
    const QString shownName = QDir::toNativeSeparators(fileName);
    // The previous picture stays in place until the new one is read
    // completely, so a failed read leaves everything as it was.
    Picture loaded;
    QString error;
    {
        // The cursor is scoped to the read alone, so it is back to normal before any error dialog
        // appears.
        WaitCursor wait;
        try {
            loaded = loadPictureFile(QFile::encodeName(fileName).toStdString());
        } catch (const std::bad_alloc&) {
            error = tr("%1: the picture is too large for the memory available.").arg(shownName);
        } catch (const Error& e) {
            error = errorText(e);
        } catch (const std::exception& e) {
            error = tr("%1: %2").arg(shownName, QString::fromLocal8Bit(e.what()));
        }
    }
    if (!error.isEmpty()) {
        showError(error);
        return false;
    }
    picture_ = std::move(loaded);
    // A second wait cursor covers the slower refresh of the preview, the labels and the figures.
    WaitCursor wait;
    pictureFileName_ = fileName;
    addRecentFile(fileName, recentMenu);
    recentMenu->menuAction()->setEnabled(true);
    aspectRatio_ = double(picture_.raster.width()) / double(picture_.raster.height());
    fitPreviewImage();

    switch (picture_.type) {
    case PictureType::Color:
        pictureTypeLabel->setText(tr("Color image"));
        setStatusText(tr("Color image converted in grayscale"));
        break;
    case PictureType::BlackWhite: pictureTypeLabel->setText(tr("Black/white")); break;
    case PictureType::Grayscale: pictureTypeLabel->setText(tr("Grayscale")); break;
    }
    maxGrayLabel->setText(QString::number(picture_.maxGray));
    minGrayLabel->setText(QString::number(picture_.minGray));

    showPictureInPreview();
    showPictureStatistics();
    widthChanged();
    reliefDepthChanged();

    saveAction->setEnabled(true);
    previewAction->setEnabled(true);
    darkEdgeButton->setEnabled(true);
    brightEdgeButton->setEnabled(true);

    // All buttons are allowed up first, so that both edge buttons can be up when neither edge is
    // uniform. The dark button is down exactly when the dark edge is uniform; the bright one is
    // pressed down only when the bright edge is uniform, and is unchecked otherwise.
    edgeButtons->setAllowAllUp(true);
    edgeButtons->setDown(darkEdgeButton, edgeIsUniform(picture_.minGray));
    if (edgeIsUniform(picture_.maxGray))
        edgeButtons->setDown(brightEdgeButton, true);
    else
        brightEdgeButton->setChecked(false);

    // Lets the new labels and preview repaint before the status line changes, without handling any
    // clicks or keys meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    setStatusText(tr("File %1 loaded").arg(shownName));
    pictureView->setToolTip(tr("Preview grayscale image") + QLatin1Char('\n') + shownName);
    updateEdgeHint();
    return true;
}

void MainWindow::showPictureInPreview() { pictureView->setPicture(toImage(picture_.raster)); }

void MainWindow::showPictureStatistics()
{
    // The sizes are widened to 64 bits before multiplying, because 50000 by 50000 pixels is 2.5
    // billion, which overflows a 32-bit int.
    const std::int64_t w = picture_.raster.width();
    const std::int64_t h = picture_.raster.height();
    pictureWidthLabel->setText(QString::number(w));
    pictureHeightLabel->setText(QString::number(h));
    pixelCountLabel->setText(FormatMinus14_0n(static_cast<double>(w * h)));
    grayLevelsLabel->setText(QString::number(picture_.grayLevelCount));
}

bool MainWindow::edgeIsUniform(std::uint8_t v) const
{
    // Without a loaded picture, no edge counts as uniform.
    return picture_.loaded() && korvante::edgeIsUniform(picture_.raster, v);
}

void MainWindow::updateEdgeHint()
{
    if (!picture_.loaded())
        return;
    // The hint shows only for a closed box whose edge is uniform at neither the brightest nor the
    // darkest gray.
    edgeHintLabel->setVisible(closedBoxCheck->isChecked() && !edgeIsUniform(picture_.maxGray) &&
                                      !edgeIsUniform(picture_.minGray));
}

void MainWindow::edgeButtonClicked(QToolButton* sender)
{
    if (!picture_.loaded())
        return;
    // Once the user picks an edge colour, one button must stay down. The bright button paints the
    // edge bright; every other sender paints it dark.
    edgeButtons->setAllowAllUp(false);
    paintEdgeColour(picture_, sender == brightEdgeButton);
    showPictureInPreview();
    setStatusText(tr("Edgecolor changed"));
    refreshAllFigures();
    updateEdgeHint();
}

void MainWindow::blinkEdgeHint()
{
    // A hidden hint keeps its colour and reappears in it.
    if (edgeHintLabel->isHidden())
        return;
    QPalette pal = edgeHintLabel->palette();
    // Any colour other than the hint red turns to red, so an unusual starting colour joins the
    // cycle.
    const bool red = pal.color(QPalette::WindowText) == kHintRed;
    pal.setColor(QPalette::WindowText, red ? kHintGray : kHintRed);
    edgeHintLabel->setPalette(pal);
}

}  // namespace korvante
