#pragma once
// One save: a pass over a snapshot straight into the chosen writer, run by
// the pass runner with the progress dialog.
#include "app/relief_document.h"
#include "writers/export.h"

namespace korvante {

class PassRunner;
class ProgressDialog;

class SaveCommand {
public:
    SaveCommand(PassRunner& runner, ProgressDialog& dialog) : runner_(runner), dialog_(dialog) {}

    // Waits for the pass; an aborted save leaves the target as it was and
    // says so in its result. Errors of the pass or the writer pass through.
    ExportResult run(const DocumentSnapshot& snapshot, const ExportRequest& request);

private:
    PassRunner& runner_;
    ProgressDialog& dialog_;
};

}  // namespace korvante
