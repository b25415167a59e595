#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cfenv>

#include "app/main_window.h"
#include "app/language.h"
#include "app/settings_keys.h"
#include "dialogs/about_dialog.h"
#include "dialogs/progress_dialog.h"
#include "dialogs/tips_window.h"
#include "korvante/version.h"

namespace korvante {

Program::Program()
{
    mainWindow = std::make_unique<MainWindow>();
    aboutDialog = std::make_unique<AboutDialog>(mainWindow.get());
    progressDialog = std::make_unique<ProgressDialog>(mainWindow.get());
    tipsWindow = std::make_unique<TipsWindow>(mainWindow.get());
    mainWindow->setHelpWindows(aboutDialog.get(), tipsWindow.get());
    mainWindow->setProgressDialog(progressDialog.get());
}

void Program::show(const QString& picture)
{
    mainWindow->show();
    if (!picture.isEmpty())
        mainWindow->loadPicture(picture);
}

Program::~Program()
{
    // The dialogs are children of the main window: release them first.
    tipsWindow.reset();
    progressDialog.reset();
    aboutDialog.reset();
    mainWindow.reset();
}

QIcon programIcon()
{
    // Rendered from the desktop entry's SVG at build time, one PNG a size.
    const QDir sizes(QStringLiteral(":/korvante/icon"));
    QIcon icon;
    for (const QString& name : sizes.entryList(QDir::Files))
        icon.addFile(sizes.filePath(name));
    return icon;
}

void prepareApplication(QCoreApplication& app)
{
    // A division by zero or an invalid operation gives inf or NaN, never a trap.
    fedisableexcept(FE_ALL_EXCEPT);
    installTranslation(app, chooseLanguage(QCoreApplication::arguments(), qgetenv("LANG")),
                       catalogueFolders(QCoreApplication::applicationDirPath()));
    if (const std::optional<QLocale> locale = numberLocale(QCoreApplication::arguments()))
        QLocale::setDefault(*locale);
    QApplication::setApplicationName(settings_keys::kApplication);
    QApplication::setOrganizationName(settings_keys::kOrganisation);
    QApplication::setApplicationVersion(QLatin1String(kVersion));
    if (qobject_cast<QGuiApplication*>(&app)) {
        QGuiApplication::setWindowIcon(programIcon());
        // Wayland matches windows to their menu entry and icon by this name.
        QGuiApplication::setDesktopFileName(QLatin1String(kApplicationId));
    }
}

}  // namespace korvante
