#pragma once
// One save: a pass over a snapshot straight into the chosen writer, run by
// the pass runner with the progress dialog; what would refuse it beforehand
// and the status line it ends with.
#include <optional>

#include <QString>

#include "app/relief_document.h"
#include "check/mesh_check.h"
#include "writers/export.h"

namespace korvante {

class PassRunner;
class ProgressDialog;

// A save and, when it wrote the watertight solid, what the mesh check found
// in the written file.
struct SaveResult {
    ExportResult exported;
    std::optional<MeshReport> check;
    std::string checkError;  // the check could not read the file: why, in the user's language
};

class SaveCommand {
public:
    SaveCommand(PassRunner& runner, ProgressDialog& dialog) : runner_(runner), dialog_(dialog) {}

    // Waits for the pass; an aborted save leaves the target as it was and
    // says so in its result. Errors of the pass or the writer pass through.
    // A solid is checked on the worker too, after it was written.
    SaveResult run(const DocumentSnapshot& snapshot, const ExportRequest& request);

    // Why there is nothing to save at all, told before a name is asked for:
    // a picture of one row or column makes no relief cell, and without the
    // box nothing else is made. none when there is something.
    static std::optional<QString> nothingToSave(const DocumentSnapshot& snapshot);

    // Why a save of snapshot as request would surely fail, told before any
    // pass: a relief whose counted surfaces the format cannot hold. none
    // when the figures cannot tell.
    static std::optional<QString> refusal(const DocumentSnapshot& snapshot, const ExportRequest& request,
                                          const std::optional<Figures>& figures, const QString& fileName);

    // The status line of a save that ended (saved, or cancelled and the
    // target left as it was).
    static QString statusText(const DocumentSnapshot& snapshot, const ExportRequest& request,
                              const SaveResult& saved, const QString& fileName);

private:
    PassRunner& runner_;
    ProgressDialog& dialog_;
};

}  // namespace korvante
