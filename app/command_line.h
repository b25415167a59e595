#pragma once
// The desktop program's command line: korvante [--lang LANGUAGE] [PICTURE],
// as a file manager's "Open with" or the menu entry starts it, and --help and
// --version, which print and make no window.
#include <QString>
#include <QStringList>

namespace korvante {

struct CommandLine {
    enum class Action { Start, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Start;
    // The picture to open at start; empty for none.
    QString picture;
    // What ShowHelp, ShowVersion and Refuse print.
    QString text;
};

// Whether the raw arguments ask for the help or the version only. Such a run
// needs no display, so help2man and a terminal without one can read them.
bool asksOnlyForText(int argc, const char* const* argv);

// Reads the arguments as QCoreApplication::arguments() gives them (Qt's own
// options already taken out); texts in the installed catalogue's language.
CommandLine parseCommandLine(const QStringList& arguments);

// Prints the text of a ShowHelp or ShowVersion line on stdout, of a Refuse
// line on stderr, and returns the exit code: 0, or 2 for a bad command line.
int printCommandLineText(const CommandLine& line);

}  // namespace korvante
