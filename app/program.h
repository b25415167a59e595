#pragma once
// The program's windows, created once at start in a fixed order: the main
// window first (closing it ends the program), then the about window, the
// progress dialog of every pass and the tips window.
#include <memory>

class QApplication;

namespace korvante {

class TFormHaupt;
class TAboutBox;
class TFortschrittDlg;
class TFormHinweise;

struct TProgram {
    TProgram();
    ~TProgram();
    std::unique_ptr<TFormHaupt> FormHaupt;
    std::unique_ptr<TAboutBox> AboutBox;
    std::unique_ptr<TFortschrittDlg> FortschrittDlg;
    std::unique_ptr<TFormHinweise> FormHinweise;
};

// Masks floating-point traps, picks the catalogue from the command line or
// LANG, and sets the application title.
void PrepareApplication(QApplication& app);

}  // namespace korvante
