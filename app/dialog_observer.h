#pragma once
// Shows a pass that runs on the user-interface thread in the progress dialog:
// the dialog appears before the first row, every row is shown and lets the
// window handle what came meanwhile (Abort among it), and the dialog goes
// when the pass ends, however it ends.
#include <cstdint>

#include "relief/pass.h"

namespace korvante {

class TFortschrittDlg;

class TDialogObserver : public PassObserver {
public:
    TDialogObserver(TFortschrittDlg& dialog, std::int32_t width, std::int32_t height);

    void PassStarted(std::int64_t cellsTotal) override;
    bool RowFinished(const TRowProgress& progress) override;
    void PassEnded() override;

private:
    TFortschrittDlg& dialog_;
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace korvante
