// A QApplication for the whole run: the windows and openGL need one.
#include <QApplication>
#include <cstring>
#include <gtest/gtest.h>

#include "preview_fixture.h"

int main(int argc, char** argv)
{
    // Without a display the GL checks fail with a clear message instead of
    // the platform plugin aborting the listing of the tests.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kNoOpenGLChildFlag) == 0)
        return runPreviewWithoutOpenGL();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
