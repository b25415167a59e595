#include "app/program.h"

#include <QApplication>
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

Program::~Program()
{
    // The dialogs are children of the main window: release them first.
    tipsWindow.reset();
    progressDialog.reset();
    aboutDialog.reset();
    mainWindow.reset();
}

void prepareApplication(QApplication& app)
{
    // A division by zero or an invalid operation gives inf or NaN, never a trap.
    fedisableexcept(FE_ALL_EXCEPT);
    installTranslation(app, chooseLanguage(QCoreApplication::arguments(), qgetenv("LANG")),
                       catalogueFolders(QCoreApplication::applicationDirPath()));
    QApplication::setApplicationName(settings_keys::kApplication);
    QApplication::setOrganizationName(settings_keys::kOrganisation);
    QApplication::setApplicationVersion(QLatin1String(kVersion));
}

}  // namespace korvante
