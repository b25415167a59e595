#pragma once
// The "Open image" dialog with a preview of the picture under the cursor.
#include <QString>

class QWidget;

namespace korvante {

// The chosen file, or an empty string when the user cancels.
QString runOpenPictureDialog(QWidget* parent);

}  // namespace korvante
