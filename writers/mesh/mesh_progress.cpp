/*
 * Turns a mesh writer's done-of-total counts into the row progress a pass observer expects,
 * scaling them onto the model's rows, cells and triangles.
 */
#include "writers/mesh/mesh_progress.h"

#include <algorithm>

namespace korvante {

MeshWriteProgress::MeshWriteProgress(const ReliefModel& model, PassObserver* observer)
    : observer_(observer), triangles_(model.mesh().triangleCount())
{
    progress_.rowsTotal = model.progressRows();
    progress_.cellsTotal = model.progressCells();
    if (observer_)
        observer_->passStarted(progress_.cellsTotal);
}

MeshWriteProgress::~MeshWriteProgress()
{
    if (observer_)
        observer_->passEnded();
}

bool MeshWriteProgress::advance(std::uint64_t done, std::uint64_t total)
{
    if (!observer_)
        return true;
    const auto rows = static_cast<std::uint64_t>(progress_.rowsTotal);
    // E.g. 100 rows with 3000 of 12000 parts done give 25 rows. A total of 0 counts as all rows,
    // and the next line keeps at least 1.
    const std::int64_t rowsDone =
        total == 0 ? progress_.rowsTotal
                   : static_cast<std::int64_t>(static_cast<double>(rows) * static_cast<double>(done) /
                                               static_cast<double>(total));
    progress_.rowsDone = std::max<std::int64_t>(rowsDone, 1);
    // Cells per row are divided first, in whole numbers, so cellsDone can fall short of
    // cellsTotal.
    progress_.cellsDone = progress_.cellsTotal / std::max<std::int64_t>(progress_.rowsTotal, 1) *
                          progress_.rowsDone;
    progress_.surfacesSoFar = static_cast<std::int64_t>(
        total == 0 ? triangles_ : triangles_ * done / total);
    progress_.elapsedSeconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start_)
            .count();
    if (!observer_->rowFinished(progress_))
        cancelled_ = true;
    return !cancelled_;
}

}  // namespace korvante
