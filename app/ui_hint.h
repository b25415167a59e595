#pragma once
// Hints as the user sees them: "short|long" gives the short part as tool tip
// and the long part in the status line; a hint without '|' serves as both.
#include <QString>

class QAction;
class QWidget;

namespace korvante {

void setHint(QWidget* widget, const QString& hint);
void setHint(QAction* action, const QString& hint);

}  // namespace korvante
