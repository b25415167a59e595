/*
 * Splits a hint at its first '|' into a tool tip and a status tip, with one overload for widgets
 * and one for actions.
 */
#include "app/ui_hint.h"

#include <QAction>
#include <QWidget>

namespace korvante {
namespace {

// Gives the text before the first '|', or the whole hint when it has none.
QString shortPart(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }

QString longPart(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    // Only the first '|' splits the hint, so "a|b|c" gives the status text "b|c".
    return bar < 0 ? hint : hint.mid(bar + 1);
}

}  // namespace

void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(shortPart(hint));
    widget->setStatusTip(longPart(hint));
}

void setHint(QAction* action, const QString& hint)
{
    action->setToolTip(shortPart(hint));
    action->setStatusTip(longPart(hint));
}

}  // namespace korvante
