#pragma once
// The document's settings in the per-user store: one table row per stored
// value with its key, its default and the document field it stands for.
#include <QLatin1String>
#include <QList>

class QSettings;

namespace korvante {

class ReliefDocument;

enum class StoredKind { Bool, Int, Float };

struct StoredSetting {
    QLatin1String key;
    StoredKind kind;
    double fallback;
    double (*read)(const ReliefDocument& document);
    void (*write)(ReliefDocument& document, double value);
};

// In the order they are loaded, which matters: the depth is set before the
// total depth, so a stored total depth stands even below the depth, and the
// black point before the white point.
const QList<StoredSetting>& storedSettings();

// A missing or unreadable value loads its default.
void loadDocumentSettings(const QSettings& store, ReliefDocument& document);
void saveDocumentSettings(QSettings& store, const ReliefDocument& document);

}  // namespace korvante
