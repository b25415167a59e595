#include "dialogs/pass_runner.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <stdexcept>
#include <utility>

#include "dialogs/progress_dialog.h"

namespace korvante {

// Lives on the worker thread: hands rows to the runner's thread no oftener
// than the interval allows and reads the abort flag after every row, without
// waiting for the dialog to catch up.
class PassRunner::WorkerObserver : public PassObserver {
public:
    WorkerObserver(PassRunner& runner, std::chrono::milliseconds interval)
        : runner_(runner), interval_(interval)
    {
    }

    bool rowFinished(const RowProgress& progress) override
    {
        const auto now = Clock::now();
        if (now >= nextPost_) {
            runner_.postRow(progress);
            nextPost_ = now + interval_;
            held_ = false;
        } else {
            last_ = progress;
            held_ = true;
        }
        emit runner_.rowComputed(progress);
        return !runner_.abort_.load();
    }

    // The dialog ends on the row the pass ended on.
    void postHeldRow()
    {
        if (held_)
            runner_.postRow(last_);
        held_ = false;
    }

private:
    using Clock = std::chrono::steady_clock;
    PassRunner& runner_;
    std::chrono::milliseconds interval_;
    Clock::time_point nextPost_{};
    RowProgress last_;
    bool held_ = false;
};

PassRunner::PassRunner(QObject* parent) : QObject(parent) {}

PassRunner::~PassRunner()
{
    if (worker_.joinable()) {
        abort();
        worker_.join();
    }
    if (active_ && dialog_)
        dialog_->hide();
}

void PassRunner::postRow(const RowProgress& progress)
{
    // Through this object, so that rows and the end notice arrive in the
    // order the worker sent them.
    QMetaObject::invokeMethod(
        this,
        [this, progress] {
            if (dialog_)
                dialog_->rowDone(progress);
        },
        Qt::QueuedConnection);
}

void PassRunner::start(Work work, ProgressDialog& dialog, std::int32_t width, std::int32_t height)
{
    if (running())
        throw std::logic_error("a relief pass is running already");
    dialog_ = &dialog;
    abortConnection_ =
        connect(&dialog, &ProgressDialog::aborted, this, [this] { abort_.store(true); });
    dialog.beginPass(width, height);
    startWorker(std::move(work));
}

void PassRunner::start(Work work)
{
    if (running())
        throw std::logic_error("a relief pass is running already");
    dialog_ = nullptr;
    startWorker(std::move(work));
}

void PassRunner::startWorker(Work work)
{
    abort_.store(false);
    try {
        worker_ = std::thread([this, work = std::move(work), interval = progressInterval_] {
            PassResult result;
            std::exception_ptr failure;
            WorkerObserver observer(*this, interval);
            try {
                result = work(observer);
            } catch (...) {
                failure = std::current_exception();
            }
            observer.postHeldRow();
            QMetaObject::invokeMethod(
                this, [this, result, failure] { end(result, failure); }, Qt::QueuedConnection);
        });
    } catch (...) {
        // No thread, no pass: the dialog must not stay up.
        disconnect(abortConnection_);
        if (dialog_)
            dialog_->hide();
        throw;
    }
    active_ = true;
}

void PassRunner::end(const PassResult& result, const std::exception_ptr& failure)
{
    if (!active_)
        return;
    active_ = false;
    if (worker_.joinable())
        worker_.join();
    disconnect(abortConnection_);
    if (dialog_) {
        dialog_->hide();
        if (!failure)
            dialog_->setCancelled(result.cancelled);
    }
    if (failure)
        emit failed(failure);
    else
        emit finished(result);
}

PassResult PassRunner::run(Work work, ProgressDialog& dialog, std::int32_t width,
                           std::int32_t height)
{
    PassResult result;
    std::exception_ptr failure;
    bool ended = false;
    QEventLoop loop;
    const auto onFinished = connect(this, &PassRunner::finished, &loop, [&](const PassResult& r) {
        result = r;
        ended = true;
        loop.quit();
    });
    const auto onFailed = connect(this, &PassRunner::failed, &loop, [&](const std::exception_ptr& e) {
        failure = e;
        ended = true;
        loop.quit();
    });
    try {
        start(std::move(work), dialog, width, height);
    } catch (...) {
        disconnect(onFinished);
        disconnect(onFailed);
        throw;
    }
    loop.exec();
    if (!ended) {
        // The worker's last act is to post its end notice: once it has gone,
        // delivering what it posted ends the pass here.
        abort();
        worker_.join();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    disconnect(onFinished);
    disconnect(onFailed);
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

}  // namespace korvante
