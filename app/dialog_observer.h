#pragma once
// Shows a pass that runs on the user-interface thread in the progress dialog:
// the dialog appears before the first row, every row is shown and lets the
// window handle what came meanwhile (Abort among it), and the dialog goes
// when the pass ends, however it ends.
#include <cstdint>

#include "relief/pass.h"

namespace korvante {

class ProgressDialog;

class DialogObserver : public PassObserver {
public:
    DialogObserver(ProgressDialog& dialog, std::int32_t width, std::int32_t height);

    void passStarted(std::int64_t cellsTotal) override;
    bool rowFinished(const RowProgress& progress) override;
    void passEnded() override;

private:
    ProgressDialog& dialog_;
    std::int32_t width_;
    std::int32_t height_;
};

}  // namespace korvante
