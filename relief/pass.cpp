/*
 * Runs the relief pass. computeSurfaces copies the settings, tells the observer the total cell
 * count, and calls runPass. runPass builds the grid, walks the raster one pair of adjacent rows at
 * a time, hands each row's cells to the consumer through an Emitter, and adds the box faces last.
 * processRow emits a row in one of three ways: merged flat runs, cell by cell skipping left-out
 * cells, or every cell. The observer may stop the pass after any row, and passEnded is sent on
 * every exit, whether normal, cancelled or thrown.
 */
#include "relief/pass.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "relief/box.h"
#include "relief/emission.h"
#include "relief/grid.h"
#include "relief/optimisation.h"

namespace korvante {

namespace {

void processRow(Emitter& emitter, std::int32_t width, const ReliefSettings& settings,
                const LeftOut& leftOut)
{
    const std::int32_t cells = width - 1;
    const Sample* top = emitter.top();
    const Sample* bottom = emitter.bottom();

    if (settings.mergeFlatRuns) {
        std::int32_t c = 0;
        while (c < cells) {
            // In merge mode a left-out cell is skipped alone, so processCell only ever starts at a
            // kept cell. The column it returns may jump several cells ahead.
            if (leftOut.any() && leftOut.cell(top, bottom, c))
                ++c;
            else
                c = processCell(emitter, c, width, leftOut);
        }
    } else if (leftOut.any()) {
        for (std::int32_t c = 0; c < cells; ++c)
            if (!leftOut.cell(top, bottom, c))
                emitter.emitCellSpan(c, 1);
    } else {
        for (std::int32_t c = 0; c < cells; ++c)
            emitter.emitCellSpan(c, 1);
    }
}

PassResult runPass(const Picture& picture, const ReliefSettings& settings,
                    QuadConsumer& consumer, PassObserver* observer,
                    std::chrono::steady_clock::time_point start)
{
    const HeightRaster& raster = picture.raster;
    const std::int32_t width = raster.width();
    const std::int32_t height = raster.height();

    const ReliefGrid grid = makeReliefGrid(picture, settings);
    consumer.beginPass(grid);

    Emitter emitter(consumer, grid);
    const LeftOut leftOut(raster, settings.ignoreWhite);
    PassResult result;

    RowProgress progress;
    // The clamp keeps the totals at 0, not negative, for a picture with fewer than two rows or
    // columns, which has no cells.
    progress.rowsTotal = std::max<std::int64_t>(height - 1, 0);
    const std::int64_t cellsPerRow = std::max<std::int64_t>(width - 1, 0);
    progress.cellsTotal = cellsPerRow * progress.rowsTotal;

    // The cells read a row as Samples; a raster of bytes has its rows
    // widened, each once, into two rows taken in turn.
    std::vector<Sample> widened(raster.byteSamples() ? 2 * static_cast<std::size_t>(width) : 0);
    // Rows take turns between the two halves of the buffer by the parity of r. Example: row 0
    // fills half 0 and row 1 fills half 1. Row 2 then overwrites half 0, but only once row 0 is no
    // longer the top.
    const auto rowAt = [&](std::int32_t r) {
        Sample* buffer = widened.empty() ? nullptr
                                         : widened.data() + static_cast<std::size_t>(r & 1) *
                                                                static_cast<std::size_t>(width);
        return raster.row(r, buffer);
    };
    const Sample* bottom = height > 0 ? rowAt(0) : nullptr;
    for (std::int32_t r = 0; r + 1 < height; ++r) {
        const Sample* top = bottom;
        // top keeps the pointer read in the last round, so each row is fetched, and widened, just
        // once.
        bottom = rowAt(r + 1);
        emitter.startRow(r, top, bottom);
        processRow(emitter, width, settings, leftOut);
        emitter.finishRow();
        if (observer) {
            progress.rowsDone = r + 1;
            progress.cellsDone = cellsPerRow * (r + 1);
            progress.surfacesSoFar = emitter.surfaceCount();
            progress.elapsedSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count();
            // A cancel returns before the box faces, so the consumer holds only the rows finished
            // so far.
            if (!observer->rowFinished(progress)) {
                result.cancelled = true;
                result.surfaceCount = emitter.surfaceCount();
                return result;
            }
        }
    }

    // The box faces come after every row, so they are always last in the emission order.
    for (const Quad3D& face : boxFaces(settings, picture))
        emitter.emitQuad(face);

    result.surfaceCount = emitter.surfaceCount();
    return result;
}

}  // namespace

PassResult computeSurfaces(const Picture& picture, const ReliefSettings& settings,
                            QuadConsumer& consumer, PassObserver* observer)
{
    // The snapshot: whatever the caller changes meanwhile cannot reach us.
    const ReliefSettings snapshot = settings;
    const auto start = std::chrono::steady_clock::now();

    if (observer) {
        const std::int64_t rows = std::max<std::int64_t>(picture.raster.height() - 1, 0);
        const std::int64_t cells = std::max<std::int64_t>(picture.raster.width() - 1, 0);
        observer->passStarted(rows * cells);
    }
    PassResult result;
    try {
        result = runPass(picture, snapshot, consumer, observer, start);
    } catch (...) {
        // passEnded is sent before the consumer's or grid's error goes on to the caller, matching
        // the normal exit below.
        if (observer)
            observer->passEnded();
        throw;
    }
    if (observer)
        observer->passEnded();
    return result;
}

}  // namespace korvante
