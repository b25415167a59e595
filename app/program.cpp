#include "app/program.h"

#include <QApplication>
#include <cfenv>

#include "app/form_haupt.h"
#include "app/language.h"
#include "dialogs/about_box.h"
#include "dialogs/fortschritt_dlg.h"
#include "dialogs/tips_window.h"

namespace korvante {

TProgram::TProgram()
{
    FormHaupt = std::make_unique<TFormHaupt>();
    AboutBox = std::make_unique<TAboutBox>(FormHaupt.get());
    FortschrittDlg = std::make_unique<TFortschrittDlg>(FormHaupt.get());
    FormHinweise = std::make_unique<TFormHinweise>(FormHaupt.get());
    FormHaupt->SetHelpWindows(AboutBox.get(), FormHinweise.get());
    FormHaupt->SetProgressDialog(FortschrittDlg.get());
}

TProgram::~TProgram()
{
    // The dialogs are children of the main window: release them first.
    FormHinweise.reset();
    FortschrittDlg.reset();
    AboutBox.reset();
    FormHaupt.reset();
}

void PrepareApplication(QApplication& app)
{
    // A division by zero or an invalid operation gives inf or NaN, never a trap.
    fedisableexcept(FE_ALL_EXCEPT);
    InstallTranslation(app, ChooseLanguage(QCoreApplication::arguments(), qgetenv("LANG")),
                       CatalogueFolders(QCoreApplication::applicationDirPath()));
    QApplication::setApplicationName(QStringLiteral("KORVANTE"));
    QApplication::setOrganizationName(QStringLiteral("Amek Tobrin"));
}

}  // namespace korvante
