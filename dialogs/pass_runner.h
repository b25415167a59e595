#pragma once
// Runs a relief pass on a worker thread while the progress dialog shows its
// rows on the user-interface thread and the window stays responsive.
#include <cstdint>
#include <functional>

#include "relief/pass.h"

namespace korvante {

class ProgressDialog;

class PassRunner {
public:
    // The pass itself, e.g. computeSurfaces or exportRelief handed the given
    // observer. It runs on another thread: it must read only what cannot
    // change meanwhile (a settings snapshot taken before run, a picture the
    // caller keeps unchanged) and its consumer must not touch widgets.
    using Work = std::function<PassResult(PassObserver&)>;

    // Shows the dialog for a width x height picture, runs work on a worker
    // thread while a local event loop serves the window, delivers every row to
    // the dialog, and stops the pass after the row in progress when Abort is
    // pressed. The dialog is hidden however the pass ends; an exception from
    // work is re-thrown here. Afterwards the dialog's cancelled agrees with
    // the result: an Abort that came too late to stop the pass does not count.
    // The caller disables whatever would interfere while run waits.
    static PassResult run(const Work& work, ProgressDialog& dialog, std::int32_t width,
                           std::int32_t height);
};

}  // namespace korvante
