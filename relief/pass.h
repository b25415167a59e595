#pragma once
// The relief pass: one run over the picture's samples that streams every surface
// piece, in a fixed order, to one consumer.
#include <cstdint>
#include <optional>

#include "relief/height_raster.h"
#include "relief/quad.h"
#include "relief/relief_settings.h"

namespace korvante {

// Reported after every row of cells.
struct RowProgress {
    std::int64_t rowsDone = 0;       // r + 1
    std::int64_t rowsTotal = 0;      // H - 1
    std::int64_t cellsDone = 0;      // (W - 1) * (r + 1)
    std::int64_t cellsTotal = 0;     // (W - 1) * (H - 1)
    std::int64_t surfacesSoFar = 0;  // pieces handed on so far
    std::int64_t elapsedSeconds = 0; // whole seconds since the pass started
};

// Watches a pass and may stop it. rowFinished is called on the thread that
// runs the pass; returning false ends the pass after that row, without the
// box faces.
class PassObserver {
public:
    virtual ~PassObserver() = default;
    virtual void passStarted(std::int64_t cellsTotal) { (void)cellsTotal; }
    virtual bool rowFinished(const RowProgress& progress) = 0;
    // Always called, also when the pass ends by cancel or error.
    virtual void passEnded() {}
};

struct PassResult {
    std::int64_t surfaceCount = 0;  // pieces handed to the consumer
    bool cancelled = false;
    // With a simplified top, the largest distance of a pixel centre from it.
    std::optional<double> errorReached;
};

// Runs one pass over picture with a settings snapshot. errors raised by the
// consumer pass through after the observer has been told the pass ended.
PassResult computeSurfaces(const Picture& picture, const ReliefSettings& settings,
                            QuadConsumer& consumer, PassObserver* observer = nullptr);

// The 13 box faces, in emission order, that a pass with these settings adds
// after the relief (0, 5, 9 or 13 of them, see the conditions of each face).
int boxFaceCount(const ReliefSettings& settings, const Picture& picture);

// Whether a pass can give no piece at all: a relief needs at least 2 x 2
// pixels (one cell), and without the box nothing else is made.
bool reliefIsSurelyEmpty(const ReliefSettings& settings, const Picture& picture);

}  // namespace korvante
