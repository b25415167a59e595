/*
 * Builds the main window's labels, check boxes, grids and spin boxes, each with its look and hint
 * set in one place. Every factory creates its widget under the given parent, which owns it as a Qt
 * child. showValue is the only helper that changes a field that already exists.
 */
#include "app/control_factory.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include "app/ui_hint.h"

namespace korvante::controls {
namespace {

const QColor kNavy(0, 0, 128);

}  // namespace

QLabel* valueLabel(QWidget* parent, const QString& hint)
{
    auto* label = new QLabel(QStringLiteral("-"), parent);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, kNavy);
    label->setPalette(pal);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // An empty hint sets none here, whereas checkBox and the spin factories call setHint in every
    // case.
    if (!hint.isEmpty())
        setHint(label, hint);
    return label;
}

QLabel* caption(QWidget* parent, const QString& text, const QString& hint)
{
    auto* label = new QLabel(text, parent);
    if (!hint.isEmpty())
        setHint(label, hint);
    return label;
}

// The caption stands left of the box, so the boxes line up in one column.
QCheckBox* checkBox(QWidget* parent, const QString& text, bool checked, const QString& hint)
{
    auto* box = new QCheckBox(text, parent);
    box->setLayoutDirection(Qt::RightToLeft);
    box->setChecked(checked);
    setHint(box, hint);
    return box;
}

QGridLayout* compactGrid(QGroupBox* group)
{
    auto* grid = new QGridLayout(group);
    // Margins are 6 pixels left and right and 2 top and bottom, with 1 pixel between rows and 4
    // between columns.
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(1);
    grid->setHorizontalSpacing(4);
    return grid;
}

QDoubleSpinBox* floatSpin(QWidget* parent, double value, double min, double max, const QString& hint)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setDecimals(2);
    spin->setSingleStep(1.0);
    // The range is set before the value so that a value beyond the spin box's default range of 0
    // to 99.99 is not clamped.
    spin->setRange(min, max);
    spin->setValue(value);
    spin->setFixedSize(62, 21);
    setHint(spin, hint);
    return spin;
}

QDoubleSpinBox* typedSpin(QWidget* parent, int decimals, double min, double max, double step, int width,
                          const QString& hint)
{
    auto* spin = new QDoubleSpinBox(parent);
    // With keyboard tracking off, valueChanged is emitted only when editing ends.
    spin->setKeyboardTracking(false);
    spin->setDecimals(decimals);
    // typedSpin sets no value, so the field starts at the range's minimum until the caller sets
    // one.
    spin->setRange(min, max);
    spin->setSingleStep(step);
    spin->setFixedSize(width, 21);
    setHint(spin, hint);
    return spin;
}

void showValue(QDoubleSpinBox* spin, double value)
{
    // The comparison is exact, so a value that differs only beyond the shown decimals still resets
    // the text.
    if (spin->value() != value)
        spin->setValue(value);
}

}  // namespace korvante::controls
