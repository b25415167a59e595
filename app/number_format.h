#pragma once
// The number formats the window shows, with the separators of the current
// default locale (QLocale::setDefault). A value that is not finite shows "-".
#include <QString>

namespace korvante {

// Thousands separators, two decimals.
QString formatN(double v);
// Four decimals, no thousands separators, at least 6 characters right-aligned.
QString Format6_4f(double v);
// Thousands separators, one decimal, at least 6 characters right-aligned.
QString Format6_1n(double v);
// Thousands separators, no decimals, at least 14 characters left-aligned.
QString FormatMinus14_0n(double v);

}  // namespace korvante
