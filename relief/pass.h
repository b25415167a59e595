#pragma once
// The relief pass: one run over the gray picture that streams every surface
// piece, in a fixed order, to one consumer.
#include <cstdint>

#include "relief/gray_raster.h"
#include "relief/quad.h"
#include "relief/werte.h"

namespace korvante {

// Reported after every row of cells.
struct TRowProgress {
    std::int64_t RowsDone = 0;       // r + 1
    std::int64_t RowsTotal = 0;      // H - 1
    std::int64_t CellsDone = 0;      // (W - 1) * (r + 1)
    std::int64_t CellsTotal = 0;     // (W - 1) * (H - 1)
    std::int64_t SurfacesSoFar = 0;  // pieces handed on so far
    std::int64_t ElapsedSeconds = 0; // whole seconds since the pass started
};

// Watches a pass and may stop it. RowFinished is called on the thread that
// runs the pass; returning false ends the pass after that row, without the
// box faces.
class PassObserver {
public:
    virtual ~PassObserver() = default;
    virtual void PassStarted(std::int64_t cellsTotal) { (void)cellsTotal; }
    virtual bool RowFinished(const TRowProgress& progress) = 0;
    // Always called, also when the pass ends by cancel or error.
    virtual void PassEnded() {}
};

struct TPassResult {
    std::int64_t SurfaceCount = 0;  // pieces handed to the consumer
    bool Cancelled = false;
};

// Runs one pass over picture with a settings snapshot. Errors raised by the
// consumer pass through after the observer has been told the pass ended.
TPassResult ComputeSurfaces(const TPicture& picture, const TReliefSettings& settings,
                            QuadConsumer& consumer, PassObserver* observer = nullptr);

// The 13 box faces, in emission order, that a pass with these settings adds
// after the relief (0, 5, 9 or 13 of them, see the conditions of each face).
int BoxFaceCount(const TReliefSettings& settings, const TPicture& picture);

}  // namespace korvante
