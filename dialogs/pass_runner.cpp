#include "dialogs/pass_runner.h"

#include <atomic>
#include <exception>
#include <thread>

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>

#include "dialogs/fortschritt_dlg.h"

namespace korvante {

namespace {

// Lives on the worker thread: hands each row to the dialog's thread and reads
// the abort flag without waiting for the dialog to catch up.
class WorkerObserver : public PassObserver {
public:
    WorkerObserver(QObject* uiContext, QPointer<TFortschrittDlg> dialog,
                   const std::atomic<bool>& abort)
        : uiContext_(uiContext), dialog_(std::move(dialog)), abort_(abort)
    {
    }

    bool RowFinished(const TRowProgress& progress) override
    {
        QPointer<TFortschrittDlg> dialog = dialog_;
        QMetaObject::invokeMethod(
            uiContext_,
            [dialog, progress] {
                if (dialog)
                    dialog->RowDone(progress);
            },
            Qt::QueuedConnection);
        return !abort_.load();
    }

private:
    QObject* uiContext_;
    QPointer<TFortschrittDlg> dialog_;
    const std::atomic<bool>& abort_;
};

}  // namespace

TPassResult PassRunner::Run(const Work& work, TFortschrittDlg& dialog, std::int32_t width,
                            std::int32_t height)
{
    QPointer<TFortschrittDlg> dlg(&dialog);
    std::atomic<bool> abort{false};
    // Queued row updates and the end notice go through this object, so that
    // everything the worker posted is delivered in order before Run returns.
    QObject uiContext;
    QEventLoop loop;
    const QMetaObject::Connection abortConnection =
        QObject::connect(&dialog, &TFortschrittDlg::Aborted, &uiContext,
                         [&abort] { abort.store(true); });

    dialog.BeginPass(width, height);

    TPassResult result;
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
    // Rows posted after the loop stopped still belong on the dialog.
    QCoreApplication::sendPostedEvents(&uiContext, QEvent::MetaCall);
    QObject::disconnect(abortConnection);

    if (dlg) {
        dlg->hide();
        if (!failure)
            dlg->SetCancelled(result.Cancelled);
    }
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

}  // namespace korvante
