#pragma once
// The main window's preview command: a new preview window, one relief pass
// into its scene, and the window shown while the main window waits.
#include <QPointer>

#include "preview/preview_window.h"
#include "relief/pass.h"

class QWidget;

namespace korvante {

struct PreviewRun {
    QPointer<PreviewWindow> window;  // null when the pass was cancelled
    PassResult pass;
};

// Creates the window (Error "error initialising openGL" when openGL
// is missing; nothing else happens then), runs the pass with observer
// watching it, and unless it was cancelled disables mainWindow and shows the
// window without modality; closing it enables mainWindow again. A cancelled
// pass, or one that fails, frees the window at once.
PreviewRun runPreviewPass(QWidget* mainWindow, const Picture& picture,
                           const ReliefSettings& settings, PassObserver* observer);

}  // namespace korvante
