#pragma once
// Runs relief passes on a worker thread, one at a time, while the progress
// dialog shows their rows on the user-interface thread and the window stays
// responsive. Saving and the preview both go through it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "relief/pass.h"

namespace korvante {

class ProgressDialog;

class PassRunner : public QObject {
    Q_OBJECT
public:
    // The pass itself, e.g. computeSurfaces or exportRelief handed the given
    // observer. It runs on the worker thread: it must read only what cannot
    // change meanwhile (a snapshot taken before the start) and its consumer
    // must not touch widgets.
    using Work = std::function<PassResult(PassObserver&)>;

    explicit PassRunner(QObject* parent = nullptr);
    // A pass still running is stopped after its current row and waited for;
    // its end is then reported to no one.
    ~PassRunner() override;

    bool running() const { return active_; }

    // Shows the dialog for a width x height picture and starts work on the
    // worker thread; returns at once. Rows reach the dialog in order, at most
    // one per progressInterval() and always the pass's last row; Abort (or
    // abort()) stops the pass after the row in progress. The pass
    // ends with finished or failed, emitted on this thread after the dialog
    // was hidden and its cancelled made to agree with the result: an Abort
    // that came too late to stop the pass does not count. Throws, with the
    // dialog hidden, when no thread can be had; logic_error while a pass runs.
    void start(Work work, ProgressDialog& dialog, std::int32_t width, std::int32_t height);
    // The same without a dialog, for work the user does not wait for (a
    // count in the background): only abort() stops it.
    void start(Work work);

    // start, then waits in a local event loop until the pass ends and
    // returns its result or re-throws its error. Should that loop be ended
    // from outside (the application quitting), the pass is stopped after its
    // current row and still waited for.
    PassResult run(Work work, ProgressDialog& dialog, std::int32_t width, std::int32_t height);

    // Stops a running pass after its current row.
    void abort() { abort_.store(true); }

    // The least time between two rows shown in the dialog. A row posted to
    // this thread costs the pass far more than computing it, so a fast pass
    // shows a few dozen a second; 0 shows every row. Set between passes.
    std::chrono::milliseconds progressInterval() const { return progressInterval_; }
    void setProgressInterval(std::chrono::milliseconds interval) { progressInterval_ = interval; }
    static constexpr std::chrono::milliseconds kDefaultProgressInterval{40};

signals:
    // Emitted on the worker thread after every row, before the pass learns
    // whether to go on: only direct connections, and no widgets touched
    // there.
    void rowComputed(const korvante::RowProgress& progress);
    void finished(const korvante::PassResult& result);
    void failed(const std::exception_ptr& error);

private:
    class WorkerObserver;
    void startWorker(Work work);
    void postRow(const RowProgress& progress);
    void end(const PassResult& result, const std::exception_ptr& failure);

    std::thread worker_;
    std::atomic<bool> abort_{false};
    std::chrono::milliseconds progressInterval_ = kDefaultProgressInterval;
    bool active_ = false;
    QPointer<ProgressDialog> dialog_;
    QMetaObject::Connection abortConnection_;
};

}  // namespace korvante
