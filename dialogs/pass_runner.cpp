#include "dialogs/pass_runner.h"

#include <atomic>
#include <exception>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include "dialogs/progress_dialog.h"

namespace korvante {

namespace {

// Lives on the worker thread: hands each row to the dialog's thread and reads
// the abort flag without waiting for the dialog to catch up.
class WorkerObserver : public PassObserver {
public:
    WorkerObserver(QObject* uiContext, QPointer<ProgressDialog> dialog,
                   const std::atomic<bool>& abort)
        : uiContext_(uiContext), dialog_(std::move(dialog)), abort_(abort)
    {
    }

    bool rowFinished(const RowProgress& progress) override
    {
        QPointer<ProgressDialog> dialog = dialog_;
        QMetaObject::invokeMethod(
            uiContext_,
            [dialog, progress] {
                if (dialog)
                    dialog->rowDone(progress);
            },
            Qt::QueuedConnection);
        return !abort_.load();
    }

private:
    QObject* uiContext_;
    QPointer<ProgressDialog> dialog_;
    const std::atomic<bool>& abort_;
};

}  // namespace

PassResult PassRunner::run(const Work& work, ProgressDialog& dialog, std::int32_t width,
                            std::int32_t height)
{
    QPointer<ProgressDialog> dlg(&dialog);
    std::atomic<bool> abort{false};
    // Queued row updates and the end notice go through this object, so that
    // everything the worker posted is delivered in order before run returns.
    QObject uiContext;
    QEventLoop loop;
    const QMetaObject::Connection abortConnection =
        QObject::connect(&dialog, &ProgressDialog::aborted, &uiContext,
                         [&abort] { abort.store(true); });

    dialog.beginPass(width, height);

    PassResult result;
    std::exception_ptr failure;
    std::atomic<bool> finished{false};
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                WorkerObserver observer(&uiContext, dlg, abort);
                result = work(observer);
            } catch (...) {
                failure = std::current_exception();
            }
            finished.store(true);
            QMetaObject::invokeMethod(
                &uiContext, [&loop] { loop.quit(); }, Qt::QueuedConnection);
        });
    } catch (...) {
        // No thread, no pass: the dialog must not stay up.
        dialog.hide();
        throw;
    }

    loop.exec();
    // The loop also ends early when the application quits; the pass is then
    // stopped after its current row rather than left running.
    if (!finished.load())
        abort.store(true);
    worker.join();
    // rows posted after the loop stopped still belong on the dialog.
    QCoreApplication::sendPostedEvents(&uiContext, QEvent::MetaCall);
    QObject::disconnect(abortConnection);

    if (dlg) {
        dlg->hide();
        if (!failure)
            dlg->setCancelled(result.cancelled);
    }
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

}  // namespace korvante
