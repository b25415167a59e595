/*
 * Builds the status line for a finished save. One form counts surfaces and can add the reduction
 * against the unoptimised count; the other counts a watertight solid's triangles and adds the
 * error reached and the mesh check's outcome. Both start with the format's status prefix and
 * translate their sentences under the main window's context. Decimal numbers follow the default
 * locale without group separators, while counts use QString::number.
 */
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
    // The check for > 0 keeps the division below from dividing by zero.
    if (unoptimised && *unoptimised > 0) {
        const double n = static_cast<double>(*unoptimised);
        // Example: 250 surfaces of 1000 unoptimised gives 100 - 25 = 75.0 % reduction.
        const double reduction = 100.0 - static_cast<double>(surfaces) / n * 100.0;
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        text += QCoreApplication::translate("korvante::MainWindow", " of %1 not opt. surfaces = %2 % reduction")
                    .arg(QString::number(*unoptimised), locale.toString(reduction, 'f', 1));
    }
    return text;
}

QString savedSolidStatusText(FormatId format, const QString& fileName, std::int64_t triangles,
                             std::optional<double> errorReached,
                             const std::optional<MeshReport>& check, const QString& checkError,
                             LengthUnit unit)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = QString::fromLatin1(outputFormat(format).statusPrefix) +
                   QCoreApplication::translate("korvante::MainWindow", "File %1 saved with %2 triangles")
                       .arg(fileName, QString::number(triangles));
    if (errorReached) {
        // An inch is 25.4 mm: one more decimal tells as fine a step.
        const bool mm = unit == LengthUnit::Millimetre;
        const QString length = mm ? QStringLiteral("mm") : QStringLiteral("in");
        text += QCoreApplication::translate("korvante::MainWindow", ", max. error reached %1 %2")
                    .arg(locale.toString(*errorReached, 'f', mm ? 3 : 4), length);
    }
    // Without a report, the line ends with checkError; this test must come before the watertight
    // test, which dereferences check.
    if (!check)
        return text + QCoreApplication::translate("korvante::MainWindow",
                                                  "; the check could not read it: %1")
                          .arg(checkError);
    // A solid that is not watertight gets its four defect counts and no volume.
    if (!check->watertight)
        return text + QCoreApplication::translate("korvante::MainWindow",
                                                  "; the check found it NOT watertight: %1 open, "
                                                  "%2 non-manifold, %3 flipped edges, %4 degenerate triangles")
                          .arg(QString::number(check->openEdges), QString::number(check->nonManifoldEdges),
                               QString::number(check->flippedEdges), QString::number(check->degenerate));
    // The volume has three decimals, in the cube of the same unit that the error uses.
    const QString volumeUnit = unit == LengthUnit::Millimetre ? QStringLiteral("mm³") : QStringLiteral("in³");
    return text + QCoreApplication::translate("korvante::MainWindow",
                                              "; checked: the solid is watertight, volume %1 %2")
                      .arg(locale.toString(check->volume, 'f', 3), volumeUnit);
}

}  // namespace korvante
