#include "app/saved_status.h"

#include <QCoreApplication>
#include <QLocale>

#include "writers/output_format.h"

namespace korvante {

QString savedStatusText(FormatId format, const QString& fileName, std::int64_t surfaces,
                        std::optional<std::int64_t> unoptimised)
{
    QString text = QString::fromLatin1(outputFormat(format).statusPrefix) +
                   QCoreApplication::translate("korvante::MainWindow", "File %1 saved with %2 surfaces")
                       .arg(fileName, QString::number(surfaces));
    if (unoptimised && *unoptimised > 0) {
        const double n = static_cast<double>(*unoptimised);
        const double reduction = 100.0 - static_cast<double>(surfaces) / n * 100.0;
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        text += QCoreApplication::translate("korvante::MainWindow", " of %1 not opt. surfaces = %2 % reduction")
                    .arg(QString::number(*unoptimised), locale.toString(reduction, 'f', 1));
    }
    return text;
}

}  // namespace korvante
