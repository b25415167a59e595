#pragma once
// The picture a relief is made of when the user prepares the one that was
// read: resampled, smoothed, de-terraced, levelled, then its frame painted in
// the chosen edge colour, in the order the command-line converter keeps.
// A large picture takes seconds, so it is prepared on a pass runner's worker
// like the background count, without a dialog; a small one at once.
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "dialogs/pass_runner.h"
#include "relief/height_raster.h"
#include "relief/prepare/preparation.h"

namespace korvante {

// All a prepared picture follows from; two equal inputs give the same
// picture, so an unchanged input keeps the one already made.
struct PreparationInput {
    std::shared_ptr<const Picture> picture;  // as read, before any edge colour
    Preparation preparation;
    double modelWidth = 0.0;  // read only by a pitch; 0 without one
    bool ignoreWhite = false;
    std::optional<bool> edgeBright;  // painted after the steps; none: left as it is

    bool operator==(const PreparationInput&) const = default;
};

// A prepared picture, or why there is none: the problem in the user's words.
struct PreparationOutcome {
    std::shared_ptr<const Picture> picture;
    QString problem;
};

// Runs the steps on the calling thread.
PreparationOutcome prepareInput(const PreparationInput& input);

// The work of preparing input, in about the pixels it reads and writes.
std::int64_t preparationWork(const PreparationInput& input);

// Work up to this much (some ten milliseconds) is done at once.
inline constexpr std::int64_t kPreparedAtOnce = std::int64_t{1} << 19;

class BackgroundPreparation : public QObject {
    Q_OBJECT

public:
    explicit BackgroundPreparation(QObject* parent = nullptr);

    // Prepares input on the worker. The steps cannot be stopped part way: a
    // start while one runs waits for it to end, then prepares the newest
    // input only, and only the newest outcome is told.
    void start(const PreparationInput& input);
    // The outcome of what runs is not told.
    void cancel();

signals:
    void prepared(const korvante::PreparationInput& input, const korvante::PreparationOutcome& outcome);

private:
    void run(const PreparationInput& input);
    void ended();

    PassRunner runner_;
    std::optional<PreparationInput> next_;  // to prepare once the runner is free
    std::optional<PreparationInput> running_;  // what the worker prepares, while its outcome is wanted
    // Filled by the worker before its end is posted, read after it.
    std::shared_ptr<PreparationOutcome> outcome_;
};

}  // namespace korvante
