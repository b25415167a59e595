// KORVANTE: turns a picture into a 3D relief for CAD systems and 3D printers.
#include <QApplication>

#include "app/form_haupt.h"
#include "app/program.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    korvante::PrepareApplication(app);
    korvante::TProgram program;
    program.FormHaupt->show();
    return QApplication::exec();
}
