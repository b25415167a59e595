// KORVANTE: turns a picture into a 3D relief for CAD systems and 3D printers.
#include <QApplication>

#include "app/main_window.h"
#include "app/program.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    korvante::prepareApplication(app);
    korvante::Program program;
    program.mainWindow->show();
    return QApplication::exec();
}
