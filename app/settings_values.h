#pragma once
// How single values are kept in the settings store: every value is text.
// Booleans are "1"/"0", integers decimal digits, floats the shortest text
// with up to 15 significant digits and '.' as decimal point, so a change of
// the user's locale cannot turn them unreadable.
#include <QString>

class QSettings;

namespace korvante {

QString boolText(bool v);
QString intText(int v);
QString floatText(double v);

// A missing or unreadable value gives the default. A Boolean is true when its
// text begins with "1". A float is read with '.' or with a
// decimal comma, which a store written under a German locale holds.
bool readBool(const QSettings& store, const QString& name, bool fallback);
int readInt(const QSettings& store, const QString& name, int fallback);
double readFloat(const QSettings& store, const QString& name, double fallback);

// Parsing of the text forms, shared with the readers above.
bool parseInt(const QString& text, int* out);
bool parseFloat(const QString& text, double* out);

}  // namespace korvante
