#pragma once
// The 3D preview of a snapshot: the pass fills a scene on the runner's worker
// thread, then a new preview window, made here, shows it while the main
// window waits.
#include <QPointer>

#include "app/relief_document.h"
#include "preview/preview_window.h"
#include "relief/pass.h"

class QWidget;

namespace korvante {

class PassRunner;
class ProgressDialog;

struct PreviewRun {
    QPointer<PreviewWindow> window;  // null when the pass was aborted
    PassResult pass;
};

class PreviewCommand {
public:
    PreviewCommand(QWidget* mainWindow, PassRunner& runner, ProgressDialog& dialog)
        : mainWindow_(mainWindow), runner_(runner), dialog_(dialog)
    {
    }

    // Waits for the pass. Without openGL it throws Error "Error
    // initialising OpenGL" before any pass starts; an aborted pass shows
    // nothing and leaves no window. Otherwise the window is shown and
    // mainWindow stays disabled until it closes.
    PreviewRun run(const DocumentSnapshot& snapshot);

private:
    QWidget* mainWindow_;
    PassRunner& runner_;
    ProgressDialog& dialog_;
};

}  // namespace korvante
