#pragma once
// The "Open image" dialog with a preview of the picture under the cursor.
#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace korvante {

// The dialog as it is shown, with its filters and the preview beside the
// file list; built apart from running it so it can be looked at.
// It starts in folder; in the working folder when folder is empty or gone.
std::unique_ptr<QFileDialog> makeOpenPictureDialog(QWidget* parent, const QString& folder = {});

// The chosen file, or an empty string when the user cancels.
QString runOpenPictureDialog(QWidget* parent, const QString& folder = {});

}  // namespace korvante
