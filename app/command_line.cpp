/*
 * Reads the desktop program's arguments in two ways: a quick scan of the raw argv for help or
 * version, and a QCommandLineParser run that sorts them into one CommandLine action.
 * printCommandLineText then prints that action's text and gives the exit code. A Start line
 * carries only the optional picture, and its text stays empty.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string_view>

#include "app/save_dialog.h"
#include "korvante/version.h"

namespace korvante {
namespace {

// Gives tr() the context "CommandLine" for the texts below without needing a QObject.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

}  // namespace

bool asksOnlyForText(int argc, const char* const* argv)
{
    // Starts at 1 to skip the program name; the first help or version flag decides, but only if it
    // comes before a "--".
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--")
            return false;  // what follows are file names
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all" || arg == "-v" ||
            arg == "--version")
            return true;
    }
    return false;
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Texts::tr("Turns a picture (BMP, JPEG, PNG or TIFF) or an elevation grid (GeoTIFF, ESRI "
                  "ASCII grid) into a 3D relief and saves it as %1.\n"
                  "korvante-cli converts from the command line.")
            .arg(savedFormatList()));
    // The returned options are kept so that isSet can test them below.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Read before the parser by chooseLanguage(); listed here for the help
    // and so that it is not taken for a picture.
    parser.addOption(QCommandLineOption({QStringLiteral("l"), QStringLiteral("lang")},
                                        Texts::tr("Show the program in LANGUAGE, e.g. de (default: from LANG)."),
                                        Texts::tr("LANGUAGE")));
    parser.addPositionalArgument(Texts::tr("picture"),
                                 Texts::tr("A picture or an elevation grid to open at start."),
                                 Texts::tr("[picture]"));

    CommandLine line;
    // The checks run in this order, so an unknown option is refused even beside --help, and help
    // wins over version: "--help --version" shows the help.
    if (!parser.parse(arguments)) {
        line.action = CommandLine::Action::Refuse;
        line.text = parser.errorText();
    } else if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        line.action = CommandLine::Action::ShowHelp;
        line.text = parser.helpText();
    } else if (parser.isSet(version)) {
        line.action = CommandLine::Action::ShowVersion;
        // The version line ends in a newline because printCommandLineText writes it with fputs,
        // which adds none.
        line.text = QStringLiteral("korvante ") + QLatin1String(kVersion) + QLatin1Char('\n');
    } else if (parser.positionalArguments().size() > 1) {
        line.action = CommandLine::Action::Refuse;
        line.text = Texts::tr("Only one picture can be opened at a time.");
    } else if (!parser.positionalArguments().isEmpty()) {
        line.picture = parser.positionalArguments().constFirst();
    }
    return line;
}

int printCommandLineText(const CommandLine& line)
{
    // The text is converted to the local 8-bit encoding so the terminal's character set shows it.
    const QByteArray text = line.text.toLocal8Bit();
    if (line.action == CommandLine::Action::Refuse) {
        // The refusal goes to stderr with the program's name in front, and the function returns
        // exit code 2.
        std::fprintf(stderr, "korvante: %s\n", text.constData());
        return 2;
    }
    std::fputs(text.constData(), stdout);
    return 0;
}

}  // namespace korvante
