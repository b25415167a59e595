/*
 * Builds the Qt "Open image" file dialog and adds a framed preview label in a new column beside
 * the file list. The dialog's currentChanged signal redraws the preview for each file the cursor
 * moves to. runOpenPictureDialog builds the dialog, runs it modally and returns the one chosen
 * path; the unique_ptr deletes the dialog when it returns.
 */
#include "app/open_picture_dialog.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <memory>

namespace korvante {
namespace {

constexpr int kPreviewSide = 180;

// When the reader can report the size, the picture is decoded already scaled to fit 180 by 180
// with its aspect kept (1800x900 decodes as 180x90). Otherwise it is decoded at full size. A file
// that does not decode clears the pixmap and shows "No preview" instead.
void showPreview(QLabel* preview, const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0 && size.height() > 0)
        reader.setScaledSize(size.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) {
        preview->setPixmap(QPixmap());
        preview->setText(QCoreApplication::translate("OpenPictureDialog", "No preview"));
        return;
    }
    preview->setPixmap(QPixmap::fromImage(image));
}

}  // namespace

std::unique_ptr<QFileDialog> makeOpenPictureDialog(QWidget* parent, const QString& folder)
{
    auto owned = std::make_unique<QFileDialog>(
        parent, QCoreApplication::translate("OpenPictureDialog", "Open image"));
    QFileDialog& dialog = *owned;
    // The platform's own dialog has no room for the preview.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A folder that is empty, missing or not a directory is ignored, and the dialog keeps its
    // default start.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    dialog.setNameFilters({
        QCoreApplication::translate("OpenPictureDialog",
                                    "Images and grids (*.bmp *.jpg *.jpeg *.png *.tif *.tiff *.asc)"),
        QCoreApplication::translate("OpenPictureDialog", "Bitmaps (*.bmp)"),
        QCoreApplication::translate("OpenPictureDialog", "Jpeg (*.jpg *.jpeg)"),
        QCoreApplication::translate("OpenPictureDialog", "PNG (*.png)"),
        QCoreApplication::translate("OpenPictureDialog", "TIFF and GeoTIFF (*.tif *.tiff)"),
        QCoreApplication::translate("OpenPictureDialog", "ESRI ASCII grids (*.asc)"),
        QCoreApplication::translate("OpenPictureDialog", "All (*.*)"),
    });

    auto* preview = new QLabel(&dialog);
    preview->setFixedSize(kPreviewSide + 8, kPreviewSide + 8);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // The widget dialog lays itself out in a grid. The preview takes the column to the right of
    // the last one and spans from row 1 down to the second-to-last row. If the layout is not a
    // grid, the label is still a child of the dialog but is never placed.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
    // With the preview as the connection's context, the connection ends when the label is
    // destroyed with the dialog.
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                     [preview](const QString& path) { showPreview(preview, path); });

    return owned;
}

QString runOpenPictureDialog(QWidget* parent, const QString& folder)
{
    const std::unique_ptr<QFileDialog> dialog = makeOpenPictureDialog(parent, folder);
    // A dialog that is accepted but has no selection is treated like a cancel and gives an empty
    // string.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

}  // namespace korvante
