#pragma once
// The program's windows, created once at start in a fixed order: the main
// window first (closing it ends the program), then the about window, the
// progress dialog of every pass and the tips window.
#include <memory>

class QCoreApplication;
class QIcon;
class QString;

namespace korvante {

class MainWindow;
class AboutDialog;
class ProgressDialog;
class TipsWindow;

struct Program {
    Program();
    ~Program();
    // Shows the main window and opens picture in it as File > Open would,
    // errors included; none when picture is empty.
    void show(const QString& picture);
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<AboutDialog> aboutDialog;
    std::unique_ptr<ProgressDialog> progressDialog;
    std::unique_ptr<TipsWindow> tipsWindow;
};

// Masks floating-point traps, picks the catalogue from the command line or
// LANG, and sets the application title; in a program with windows also their
// icon and the desktop entry they belong to.
void prepareApplication(QCoreApplication& app);

// The program's icon in every size the desktop entry installs.
QIcon programIcon();

}  // namespace korvante
