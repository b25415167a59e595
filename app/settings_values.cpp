/*
 * Converts settings values to and from locale-independent text and reads typed values from the
 * store with a fallback. The text writers produce what the readers accept. readInt and readFloat
 * check that the key exists, parse its text through parseInt or parseFloat, and return the
 * fallback when the key is absent or the text does not parse. readBool only looks at the first
 * character.
 */
#include "app/settings_values.h"

#include <QLocale>
#include <QSettings>
#include <cmath>

namespace korvante {

QString boolText(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }

QString intText(int v) { return QString::number(v); }

// The C locale always writes '.' as the decimal point; 'g' with 15 digits drops trailing zeros, so
// 0.5 becomes "0.5" and 1e20 becomes "1e+20".
QString floatText(double v) { return QLocale::c().toString(v, 'g', 15); }

bool parseInt(const QString& text, int* out)
{
    bool ok = false;
    // Surrounding blanks are ignored and only base 10 is accepted, so " 42 " gives 42, while "4.5"
    // and "0x10" fail and leave out untouched.
    const int v = text.trimmed().toInt(&ok, 10);
    if (ok)
        *out = v;
    return ok;
}

bool parseFloat(const QString& text, double* out)
{
    const QString t = text.trimmed();
    QLocale c = QLocale::c();
    // The C locale's group separator is ',', so without this option "1,5" could be read as 15
    // instead of reaching the decimal-comma retry below.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double v = c.toDouble(t, &ok);
    // Only a single comma with no dot is taken as a decimal comma: "3,25" is retried as "3.25",
    // while "1,234.5" fails.
    if (!ok && t.count(QLatin1Char(',')) == 1 && !t.contains(QLatin1Char('.'))) {
        QString dotted = t;
        dotted.replace(QLatin1Char(','), QLatin1Char('.'));
        v = c.toDouble(dotted, &ok);
    }
    // NaN and infinity count as unreadable, so the caller keeps its fallback.
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

bool readBool(const QSettings& store, const QString& name, bool fallback)
{
    if (!store.contains(name))
        return fallback;
    // Any text starting with '1' is true, so "1" and "10" both give true, while "0", "true" and an
    // empty text give false.
    return store.value(name).toString().startsWith(QLatin1Char('1'));
}

int readInt(const QSettings& store, const QString& name, int fallback)
{
    int v = fallback;
    // parseInt writes v only on success, and the fallback is returned either way when the read
    // fails.
    if (store.contains(name) && parseInt(store.value(name).toString(), &v))
        return v;
    return fallback;
}

double readFloat(const QSettings& store, const QString& name, double fallback)
{
    double v = fallback;
    if (store.contains(name) && parseFloat(store.value(name).toString(), &v))
        return v;
    return fallback;
}

}  // namespace korvante
