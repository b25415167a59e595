// KORVANTE: turns a picture into a 3D relief for CAD systems and 3D printers.
#include <QApplication>

#include "app/command_line.h"
#include "app/program.h"

int main(int argc, char* argv[])
{
    // A request for text alone gets a QCoreApplication with no GUI. The text is printed and its
    // result becomes the exit code.
    if (korvante::asksOnlyForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        korvante::prepareApplication(app);
        return korvante::printCommandLineText(korvante::parseCommandLine(QCoreApplication::arguments()));
    }
    QApplication app(argc, argv);
    korvante::prepareApplication(app);
    const korvante::CommandLine line = korvante::parseCommandLine(QCoreApplication::arguments());
    // Any action other than Start only prints and exits, without opening a window.
    if (line.action != korvante::CommandLine::Action::Start)
        return korvante::printCommandLineText(line);
    korvante::Program program;
    program.show(line.picture);
    return QApplication::exec();
}
