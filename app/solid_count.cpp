#include "app/solid_count.h"

#include <QMetaObject>
#include <new>

#include "relief/errors.h"
#include "relief/figures.h"

namespace korvante {
namespace {

class CancelFlag : public PassObserver {
public:
    explicit CancelFlag(const std::atomic<bool>& cancelled) : cancelled_(cancelled) {}
    bool rowFinished(const RowProgress&) override { return !cancelled_.load(std::memory_order_relaxed); }

private:
    const std::atomic<bool>& cancelled_;
};

}  // namespace

SolidCount::SolidCount(QObject* parent) : QObject(parent) {}

SolidCount::~SolidCount()
{
    cancel();
    for (const auto& job : jobs_)
        job->thread.join();
}

void SolidCount::cancel()
{
    for (const auto& job : jobs_)
        job->cancelled = true;
    ++generation_;
}

void SolidCount::joinFinished()
{
    std::erase_if(jobs_, [](const std::unique_ptr<Job>& job) {
        if (!job->finished)
            return false;
        job->thread.join();
        return true;
    });
}

void SolidCount::start(const DocumentSnapshot& snapshot)
{
    cancel();
    joinFinished();
    auto job = std::make_unique<Job>();
    Job* const j = job.get();
    j->generation = generation_;
    jobs_.push_back(std::move(job));
    // The worker touches this object only to post its result, and the
    // destructor joins it first; the posted call is dropped with the object.
    j->thread = std::thread([this, j, picture = snapshot.picture, settings = snapshot.settings] {
        std::int64_t triangles = -1;
        std::int64_t vertices = 0;
        bool cancelled = false;
        try {
            CancelFlag observer(j->cancelled);
            const std::optional<MeshCounts> counts = countMesh(*picture, settings, &observer);
            cancelled = !counts;
            if (counts) {
                triangles = counts->triangles;
                vertices = counts->vertices;
            }
        } catch (const Error&) {
            // the save tells why; the figures show none
        } catch (const std::bad_alloc&) {
        }
        if (!cancelled && !j->cancelled) {
            QMetaObject::invokeMethod(
                this,
                [this, generation = j->generation, triangles, vertices] {
                    if (generation == generation_)
                        emit counted(triangles, vertices);
                },
                Qt::QueuedConnection);
        }
        j->finished = true;
    });
}

}  // namespace korvante
