#pragma once
// How single values are kept in the settings store: every value is text.
// Booleans are "1"/"0", integers decimal digits, floats the shortest text
// with up to 15 significant digits and '.' as decimal point, so a change of
// the user's locale cannot turn them unreadable.
#include <QString>

class QSettings;

namespace korvante {

QString BoolText(bool v);
QString IntText(int v);
QString FloatText(double v);

// A missing or unreadable value gives the default. A Boolean is true when its
// text begins with "1". A float is read with '.' or, as older stores wrote
// it, with the locale's decimal comma.
bool ReadBool(const QSettings& store, const QString& name, bool fallback);
int ReadInt(const QSettings& store, const QString& name, int fallback);
double ReadFloat(const QSettings& store, const QString& name, double fallback);
QString ReadText(const QSettings& store, const QString& name, const QString& fallback);

// Parsing of the text forms, shared with the readers above.
bool ParseInt(const QString& text, int* out);
bool ParseFloat(const QString& text, double* out);

}  // namespace korvante
