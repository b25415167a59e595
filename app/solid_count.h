#pragma once
// The triangles of a simplified or exactly merged solid are only known once
// it is built, which can take seconds: the window counts it on a worker
// thread and shows "computing…" meanwhile. A new start cancels the count
// under way through its pass observer, so the window never waits for it.
#include <QObject>
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "app/relief_document.h"

namespace korvante {

class SolidCount : public QObject {
    Q_OBJECT

public:
    explicit SolidCount(QObject* parent = nullptr);
    // Cancels every count and waits for its thread, which then ends soon.
    ~SolidCount() override;

    // Counts the solid of snapshot; the count under way is cancelled and its
    // result, should it still come, is dropped.
    void start(const DocumentSnapshot& snapshot);
    void cancel();

signals:
    // triangles < 0: the solid cannot be built with these settings.
    void counted(std::int64_t triangles, std::int64_t vertices);

private:
    struct Job {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
        std::uint64_t generation = 0;
        std::thread thread;
    };
    void joinFinished();

    std::vector<std::unique_ptr<Job>> jobs_;
    std::uint64_t generation_ = 0;  // of the count whose result is wanted
};

}  // namespace korvante
