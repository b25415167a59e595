#pragma once
// The main window's preview command: a new preview window, one relief pass
// into its scene, and the window shown while the main window waits.
#include <QPointer>

#include "preview/form_opengl.h"
#include "relief/pass.h"

class QWidget;

namespace korvante {

struct TPreviewRun {
    QPointer<TFormOpenGL> Window;  // null when the pass was cancelled
    TPassResult Pass;
};

// Creates the window (KorvanteError "Error initialising OpenGL" when OpenGL
// is missing; nothing else happens then), runs the pass with observer
// watching it, and unless it was cancelled disables mainWindow and shows the
// window without modality; closing it enables mainWindow again. A cancelled
// pass, or one that fails, frees the window at once.
TPreviewRun RunPreviewPass(QWidget* mainWindow, const TPicture& picture,
                           const TReliefSettings& settings, PassObserver* observer);

}  // namespace korvante
