#pragma once
// A mesh's triangles are only known once it is built, which can take seconds:
// the window counts it on the pass runner's worker, without a dialog, and
// shows "computing…" meanwhile. A new start stops the count under way after
// its current step and counts the newest settings once that one has ended,
// so the window never waits and only the latest count arrives.
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/relief_document.h"
#include "dialogs/pass_runner.h"
#include "relief/lithophane/lithophane_figures.h"

namespace korvante {

// A mesh as counted; triangles < 0 when it cannot be built with the settings.
// A lithophane brings its figures too, which take a look at every vertex.
struct SolidCounts {
    std::int64_t triangles = 0;
    std::int64_t vertices = 0;
    std::optional<LithophaneFigures> lithophane;
};

// Whether the document's settings make a mesh: building one takes time in
// proportion to the picture, so it is counted in the background, never on
// the window's thread.
bool countedInBackground(const ReliefDocument& document);

class SolidCount : public QObject {
    Q_OBJECT

public:
    explicit SolidCount(QObject* parent = nullptr);
    // A count under way is stopped and waited for (the runner's destructor).
    ~SolidCount() override = default;

    // Counts the mesh of snapshot; the count under way is stopped and its
    // result, should it still come, is dropped.
    void start(const DocumentSnapshot& snapshot);
    void cancel();

signals:
    // triangles < 0: the mesh cannot be built with these settings.
    void counted(const korvante::SolidCounts& counts);

private:
    void run(const DocumentSnapshot& snapshot);
    void ended(std::int64_t triangles, bool cancelled);

    PassRunner runner_;
    std::optional<DocumentSnapshot> next_;  // to count once the runner is free
    bool wanted_ = false;  // whether the running count's result is still asked for
    // Filled by the worker before its end is posted, read after it.
    std::shared_ptr<SolidCounts> last_;
};

}  // namespace korvante
