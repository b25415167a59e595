/*
 * Counts the triangles and vertices of the document's model on a PassRunner worker, with at most
 * one snapshot waiting. start either runs at once or, when a count is under way, keeps the
 * snapshot in next_, clears wanted_ and aborts the runner. The runner's finished or failed signal
 * reaches ended. ended joins the figures the worker left in last_ with the triangle count, starts
 * any waiting snapshot, and otherwise emits counted only if the result is still wanted. wanted_
 * and next_ are only touched on the object's own thread.
 */
#include "app/solid_count.h"

#include <memory>
#include <new>

#include "relief/errors.h"
#include "relief/figures.h"
#include "relief/model.h"

namespace korvante {

bool countedInBackground(const ReliefDocument& document)
{
    // A document without a picture is never counted in the background, whatever its settings.
    return document.hasPicture() && modelKindOf(document.snapshot().settings) == ModelKind::Mesh;
}

SolidCount::SolidCount(QObject* parent) : QObject(parent)
{
    connect(&runner_, &PassRunner::finished, this,
            [this](const PassResult& result) { ended(result.surfaceCount, result.cancelled); });
    // A failed pass reports -1 triangles, the value the counted signal uses for a mesh that cannot
    // be built.
    connect(&runner_, &PassRunner::failed, this, [this](const std::exception_ptr&) { ended(-1, false); });
}

void SolidCount::cancel()
{
    // With no snapshot waiting and wanted_ false, the ended call that follows the abort emits
    // nothing.
    next_.reset();
    wanted_ = false;
    runner_.abort();
}

void SolidCount::start(const DocumentSnapshot& snapshot)
{
    if (runner_.running()) {
        next_ = snapshot;
        // A second start during the same run replaces the waiting snapshot, so only the newest one
        // is counted.
        wanted_ = false;
        runner_.abort();
        return;
    }
    run(snapshot);
}

void SolidCount::run(const DocumentSnapshot& snapshot)
{
    wanted_ = true;
    // The runner reports a pass's result, the triangles; the rest comes
    // beside it.
    auto counts = std::make_shared<SolidCounts>();
    // The picture and settings are captured by value, so the worker uses its own copies rather
    // than reading the document.
    runner_.start([picture = snapshot.picture, settings = snapshot.settings, counts](PassObserver& observer) {
        PassResult result{-1, false, std::nullopt};
        try {
            if (settings.shape == ModelShape::Lithophane) {
                // Its surface is worked out when read, so the figures are
                // the count.
                const LithophaneFigures figures = lithophaneFigures(*picture, settings);
                counts->vertices = figures.vertices;
                counts->lithophane = figures;
                result.surfaceCount = figures.triangles;
                return result;
            }
            const std::optional<MeshCounts> mesh = countMesh(*picture, settings, &observer);
            // An empty result from countMesh is reported as a cancelled pass, so ended drops it
            // instead of emitting.
            if (!mesh)
                return PassResult{0, true, std::nullopt};
            result.surfaceCount = mesh->triangles;
            counts->vertices = mesh->vertices;
        } catch (const Error&) {
            // the save tells why; the figures show none
        } catch (const std::bad_alloc&) {
        }
        // After an Error or bad_alloc, surfaceCount keeps its initial -1.
        return result;
    });
    last_ = counts;
}

void SolidCount::ended(std::int64_t triangles, bool cancelled)
{
    const bool wanted = wanted_ && !cancelled;
    wanted_ = false;
    // If last_ was never set, the vertex count and lithophane figures stay at their defaults.
    SolidCounts counts = last_ ? *last_ : SolidCounts{};
    counts.triangles = triangles;
    last_.reset();
    if (next_) {
        const DocumentSnapshot snapshot = *next_;
        next_.reset();
        // The waiting snapshot starts before any emit, so the result of the aborted count is never
        // delivered.
        run(snapshot);
        return;
    }
    if (wanted)
        emit counted(counts);
}

}  // namespace korvante
