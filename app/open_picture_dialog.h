#pragma once
// The "Open image" dialog with a preview of the picture under the cursor.
#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace korvante {

// The dialog as it is shown, with its filters and the preview beside the
// file list; built apart from running it so it can be looked at.
std::unique_ptr<QFileDialog> makeOpenPictureDialog(QWidget* parent);

// The chosen file, or an empty string when the user cancels.
QString runOpenPictureDialog(QWidget* parent);

}  // namespace korvante
