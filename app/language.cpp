/*
 * Picks the user's language and installs catalogues for it. The command line wins over the LANG
 * value, numberLocale reuses that choice for number formats, catalogueFolders lists where to look,
 * and installTranslation loads the program's catalogue and Qt's own from those places.
 */
#include "app/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace korvante {

QString chooseLanguage(const QStringList& arguments, const QByteArray& langEnvironment)
{
    // Index 0 is the program name. The first match wins, and a trailing "--lang" with no value is
    // skipped.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if ((arg == QLatin1String("--lang") || arg == QLatin1String("-l")) && i + 1 < arguments.size())
            return arguments[i + 1];
        if (arg.startsWith(QLatin1String("--lang=")))
            return arg.mid(7);
    }
    QString lang = QString::fromLocal8Bit(langEnvironment);
    // Encoding and modifier are cut away, e.g. "de_DE.UTF-8@euro" becomes "de_DE".
    lang = lang.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    if (lang == QLatin1String("C") || lang == QLatin1String("POSIX"))
        return {};
    return lang;
}

std::optional<QLocale> numberLocale(const QStringList& arguments)
{
    // Without the environment only the command line's choice is left.
    const QString asked = chooseLanguage(arguments, QByteArray());
    if (asked.isEmpty())
        return std::nullopt;
    return QLocale(asked);
}

QStringList catalogueFolders(const QString& programDir)
{
    const QDir dir(programDir);
    return {
        dir.filePath(QStringLiteral("languages")),
        dir.filePath(QStringLiteral("locale")),
        dir.filePath(QStringLiteral("../share/korvante/languages")),
        dir.filePath(QStringLiteral("../share/korvante/locale")),
    };
}

bool installTranslation(QCoreApplication& app, const QString& language, const QStringList& folders)
{
    if (language.isEmpty())
        return false;
    bool found = false;
    for (const QString& folder : folders) {
        // The translator's parent is the application, so an installed one lives as long as the
        // application. One that fails to load is deleted at once.
        auto* catalogue = new QTranslator(&app);
        if (catalogue->load(QStringLiteral("korvante_") + language, QDir::cleanPath(folder))) {
            QCoreApplication::installTranslator(catalogue);
            found = true;
            break;
        }
        delete catalogue;
    }
    // Qt's catalogue is tried even when the program's own was not found, and it does not count
    // toward the result.
    auto* qtCatalogue = new QTranslator(&app);
    if (qtCatalogue->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtCatalogue);
    else
        delete qtCatalogue;
    return found;
}

}  // namespace korvante
