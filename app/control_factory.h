#pragma once
// The kinds of control the main window is made of, each with its look and
// hint set in one place.
#include <QString>

class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QWidget;

namespace korvante::controls {

// A navy, right-aligned value that shows "-" until it has one.
QLabel* valueLabel(QWidget* parent, const QString& hint);
QLabel* caption(QWidget* parent, const QString& text, const QString& hint = {});
QCheckBox* checkBox(QWidget* parent, const QString& text, bool checked, const QString& hint);
// The grid of a group whose rows of captions and fields stand close, as the
// window's groups below the picture do.
QGridLayout* compactGrid(QGroupBox* group);
// Two decimals, steps of one, 62 x 21 pixels.
QDoubleSpinBox* floatSpin(QWidget* parent, double value, double min, double max, const QString& hint);
// A field whose value is taken when the user has finished typing it (Enter,
// another field, the arrows), not at every digit: each value sets off work
// (a preparation, a count). width x 21 pixels.
QDoubleSpinBox* typedSpin(QWidget* parent, int decimals, double min, double max, double step, int width,
                          const QString& hint);
// A field is only set when it differs, so one being typed in keeps its text.
void showValue(QDoubleSpinBox* spin, double value);

}  // namespace korvante::controls
