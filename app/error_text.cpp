#include "app/error_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace korvante {

QString errorText(const Error& error)
{
    QString text = QString::fromStdString(error.problem());
    if (const std::error_code reason = error.systemError())
        text = QCoreApplication::translate("korvante::ErrorText", "%1 (%2)")
                   .arg(text, QString::fromLocal8Bit(reason.message()));
    if (error.path().empty())
        return text;
    const QString path = QDir::toNativeSeparators(QFile::decodeName(error.path().c_str()));
    return QCoreApplication::translate("korvante::ErrorText", "%1: %2").arg(path, text);
}

}  // namespace korvante
