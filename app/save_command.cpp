#include "app/save_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "app/error_text.h"
#include "app/saved_status.h"
#include "app/surface_limit.h"
#include "dialogs/pass_runner.h"
#include "relief/errors.h"
#include "relief/pass.h"

namespace korvante {

SaveResult SaveCommand::run(const DocumentSnapshot& snapshot, const ExportRequest& request)
{
    // Shared with the worker, which owns its copies for as long as it runs.
    auto result = std::make_shared<SaveResult>();
    runner_.run(
        [snapshot, request, result](PassObserver& observer) {
            ExportResult& exported = result->exported;
            const ReliefSettings& settings = snapshot.settings;
            exported = exportRelief(*snapshot.picture, settings, request, &observer);
            // Proven on what was written, not assumed from how it was made.
            if (!exported.cancelled && writesMesh(outputFormat(request.format), settings)) {
                try {
                    result->check = checkMeshFile(request.outputPath);
                } catch (const Error& e) {
                    result->checkError = translatedProblem(e.problemId(), e.arguments()).toStdString();
                }
            }
            return PassResult{exported.surfaceCount, exported.cancelled, exported.errorReached};
        },
        dialog_, snapshot.picture->raster.width(), snapshot.picture->raster.height());
    return *result;
}

std::optional<QString> SaveCommand::nothingToSave(const DocumentSnapshot& snapshot)
{
    if (!reliefIsSurelyEmpty(snapshot.settings, *snapshot.picture))
        return std::nullopt;
    return QCoreApplication::translate("korvante::MainWindow",
                                       "The relief would have no surfaces: the picture must be at least 2×2 "
                                       "pixels, or the box must be on.");
}

std::optional<QString> SaveCommand::refusal(const DocumentSnapshot& snapshot, const ExportRequest& request,
                                            const std::optional<Figures>& figures, const QString& fileName)
{
    // Without merging or left-out cells the figures count every surface
    // the pass would make: a relief they show cannot fit is refused before
    // a pass that would only end in the same error.
    const ReliefSettings& s = snapshot.settings;
    if (s.mergeFlatRuns || s.simplify || !figures ||
        (snapshot.picture && LeftOut(snapshot.picture->raster, s.ignoreWhite).any()))
        return std::nullopt;
    if (const std::optional<QString> why = surfaceLimitProblem(outputFormat(request.format), *figures, s))
        return QCoreApplication::translate("korvante::MainWindow", "%1: %2")
            .arg(QDir::toNativeSeparators(fileName), *why);
    return std::nullopt;
}

QString SaveCommand::statusText(const DocumentSnapshot& snapshot, const ExportRequest& request,
                                const SaveResult& saved, const QString& fileName)
{
    // An aborted save left the target as it was; the status line must not
    // keep the previous save's words, which would read as if this one happened.
    const ExportResult& result = saved.exported;
    if (result.cancelled)
        return QFileInfo::exists(fileName)
                   ? QCoreApplication::translate("korvante::MainWindow", "Saving cancelled: %1 was not changed.")
                         .arg(QDir::toNativeSeparators(fileName))
                   : QCoreApplication::translate("korvante::MainWindow", "Saving cancelled: %1 was not written.")
                         .arg(QDir::toNativeSeparators(fileName));
    const SavedFacts facts = savedFacts(*snapshot.picture, snapshot.settings, request.format, result);
    if (facts.mesh)
        return savedSolidStatusText(request.format, fileName, facts.count, facts.errorReached, saved.check,
                                    QString::fromStdString(saved.checkError), facts.unit);
    return savedStatusText(request.format, fileName, facts.count, facts.unoptimised);
}

}  // namespace korvante
