/*
 * Prepares a picture from a PreparationInput, either on the calling thread with prepareInput or on
 * a PassRunner worker through BackgroundPreparation. That class holds the input it is running and
 * at most one pending input. When the worker ends, ended starts the pending input if there is one;
 * otherwise it emits prepared for the input that ran, so only the latest input's outcome is
 * delivered.
 */
#include "app/picture_preparation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <exception>
#include <utility>

#include "app/error_text.h"
#include "image/load_picture.h"

namespace korvante {

PreparationOutcome prepareInput(const PreparationInput& input)
{
    PreparationOutcome outcome;
    // Any exception becomes the problem text in the user's words, and the picture is left null.
    try {
        Picture prepared = preparePicture(*input.picture, input.preparation, input.modelWidth,
                                          input.ignoreWhite);
        if (input.edgeBright)
            paintEdgeColour(prepared, *input.edgeBright);
        outcome.picture = std::make_shared<const Picture>(std::move(prepared));
    } catch (...) {
        const QString shownName = QDir::toNativeSeparators(QFile::decodeName(input.picture->fileName.c_str()));
        outcome.problem = failureText(
            std::current_exception(), shownName,
            QCoreApplication::translate("korvante::MainWindow",
                                        "%1: the prepared picture is too large for the memory available.")
                .arg(shownName));
    }
    return outcome;
}

std::int64_t preparationWork(const PreparationInput& input)
{
    const HeightRaster& r = input.picture->raster;
    const PixelSize out = preparedSize(r.width(), r.height(), input.preparation, input.modelWidth);
    // A size past the limits is refused before any step.
    if (!preparedSizeFits(out))
        return 0;
    // The blur reads some six sigmas of neighbours for every pixel.
    const double work = (double(r.width()) * r.height() + double(out.width) * out.height) *
                        (1.0 + input.preparation.smoothSigma / 2.0);
    // The cap keeps the double inside the int64 range before the cast.
    return static_cast<std::int64_t>(std::min(work, 1e18));
}

BackgroundPreparation::BackgroundPreparation(QObject* parent) : QObject(parent)
{
    // A run that finishes and one that fails both end the same way.
    connect(&runner_, &PassRunner::finished, this, [this](const PassResult&) { ended(); });
    connect(&runner_, &PassRunner::failed, this, [this](const std::exception_ptr&) { ended(); });
}

void BackgroundPreparation::start(const PreparationInput& input)
{
    if (runner_.running()) {
        next_ = input;
        // The running outcome is dropped, and a newer pending input replaces any older one.
        running_.reset();
        return;
    }
    run(input);
}

void BackgroundPreparation::cancel()
{
    next_.reset();
    running_.reset();
}

void BackgroundPreparation::run(const PreparationInput& input)
{
    // The worker fills this shared outcome and the GUI thread reads it in ended. The lambda copies
    // the input, so later changes do not reach the worker.
    auto outcome = std::make_shared<PreparationOutcome>();
    try {
        runner_.start([input, outcome](PassObserver&) {
            *outcome = prepareInput(input);
            return PassResult{};
        });
    } catch (...) {
        // If the runner cannot start, the failure is reported at once through prepared, with no
        // picture.
        emit prepared(input, PreparationOutcome{nullptr, failureText(std::current_exception(), QString(),
                                                                     QString())});
        return;
    }
    running_ = input;
    outcome_ = std::move(outcome);
}

void BackgroundPreparation::ended()
{
    // Both fields are cleared before any new run, so that run can set them afresh. After a cancel,
    // done is empty and nothing is emitted.
    const std::optional<PreparationInput> done = std::exchange(running_, std::nullopt);
    const std::shared_ptr<PreparationOutcome> outcome = std::exchange(outcome_, nullptr);
    if (next_) {
        const PreparationInput input = *std::exchange(next_, std::nullopt);
        run(input);
        return;
    }
    if (done && outcome)
        emit prepared(*done, *outcome);
}

}  // namespace korvante
