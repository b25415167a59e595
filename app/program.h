#pragma once
// The program's windows, created once at start in a fixed order: the main
// window first (closing it ends the program), then the about window, the
// progress dialog of every pass and the tips window.
#include <memory>

class QApplication;

namespace korvante {

class MainWindow;
class AboutDialog;
class ProgressDialog;
class TipsWindow;

struct Program {
    Program();
    ~Program();
    std::unique_ptr<MainWindow> mainWindow;
    std::unique_ptr<AboutDialog> aboutDialog;
    std::unique_ptr<ProgressDialog> progressDialog;
    std::unique_ptr<TipsWindow> tipsWindow;
};

// Masks floating-point traps, picks the catalogue from the command line or
// LANG, and sets the application title.
void prepareApplication(QApplication& app);

}  // namespace korvante
