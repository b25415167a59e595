#include "app/ui_hint.h"

#include <QAction>
#include <QWidget>

namespace korvante {
namespace {

QString ShortPart(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }

QString LongPart(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

}  // namespace

void SetHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(ShortPart(hint));
    widget->setStatusTip(LongPart(hint));
}

void SetHint(QAction* action, const QString& hint)
{
    action->setToolTip(ShortPart(hint));
    action->setStatusTip(LongPart(hint));
}

}  // namespace korvante
