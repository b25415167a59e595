#pragma once
// Runs a relief pass on a worker thread while the progress dialog shows its
// rows on the user-interface thread and the window stays responsive.
#include <cstdint>
#include <functional>

#include "relief/pass.h"

namespace korvante {

class TFortschrittDlg;

class PassRunner {
public:
    // The pass itself, e.g. ComputeSurfaces or ExportRelief handed the given
    // observer. It runs on another thread: it must read only what cannot
    // change meanwhile (a settings snapshot taken before Run, a picture the
    // caller keeps unchanged) and its consumer must not touch widgets.
    using Work = std::function<TPassResult(PassObserver&)>;

    // Shows the dialog for a width x height picture, runs work on a worker
    // thread while a local event loop serves the window, delivers every row to
    // the dialog, and stops the pass after the row in progress when Abort is
    // pressed. The dialog is hidden however the pass ends; an exception from
    // work is re-thrown here. Afterwards the dialog's Cancelled agrees with
    // the result: an Abort that came too late to stop the pass does not count.
    // The caller disables whatever would interfere while Run waits.
    static TPassResult Run(const Work& work, TFortschrittDlg& dialog, std::int32_t width,
                           std::int32_t height);
};

}  // namespace korvante
