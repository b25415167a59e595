/*
 * Each window number format comes from one helper: it copies the default locale, turns its group
 * separator on or off, prints a fixed-point value and pads it to a minimum width.
 */
#include "app/number_format.h"

#include <QLocale>
#include <cmath>

namespace korvante {
namespace {

QLocale grouped(bool grouped)
{
    QLocale locale;
    QLocale::NumberOptions options = locale.numberOptions();
    if (grouped)
        options &= ~QLocale::OmitGroupSeparator;
    else
        options |= QLocale::OmitGroupSeparator;
    locale.setNumberOptions(options);
    return locale;
}

// The width is a minimum and nothing is cut: Format6_4f(3.14159) gives "3.1416", six characters
// with no padding, while 2.5 gives "2.5000". A width of 0 adds no padding. A value that is not
// finite gives "-" and is never padded.
QString fixed(double v, int decimals, bool groupDigits, int width)
{
    if (!std::isfinite(v))
        return QStringLiteral("-");
    return grouped(groupDigits).toString(v, 'f', decimals).rightJustified(width, QLatin1Char(' '));
}

}  // namespace

QString formatN(double v) { return fixed(v, 2, true, 0); }

QString Format6_4f(double v) { return fixed(v, 4, false, 6); }

QString Format6_1n(double v) { return fixed(v, 1, true, 6); }

// Pads on the right instead of the left, so FormatMinus14_0n(1234567) in an English locale is
// "1,234,567" followed by five spaces.
QString FormatMinus14_0n(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("-");
    return grouped(true).toString(v, 'f', 0).leftJustified(14, QLatin1Char(' '));
}

}  // namespace korvante
