#include "relief/pass.h"

#include <algorithm>
#include <chrono>

#include "relief/box.h"
#include "relief/emission.h"
#include "relief/grid.h"
#include "relief/optimisation.h"

namespace korvante {

namespace {

constexpr std::uint8_t kWhite = 255;

inline bool HasWhiteCorner(const std::uint8_t* top, const std::uint8_t* bottom, std::int32_t c)
{
    return top[c] == kWhite || top[c + 1] == kWhite || bottom[c] == kWhite ||
           bottom[c + 1] == kWhite;
}

void ProcessRow(TEmitter& emitter, std::int32_t width, const TReliefSettings& settings)
{
    const std::int32_t cells = width - 1;
    const std::uint8_t* top = emitter.Top();
    const std::uint8_t* bottom = emitter.Bottom();
    const bool ignoreWhite = settings.Transparent;

    if (settings.Optimieren) {
        std::int32_t c = 0;
        while (c < cells) {
            if (ignoreWhite && HasWhiteCorner(top, bottom, c))
                ++c;
            else
                c = ProcessCell(emitter, c, width, ignoreWhite);
        }
    } else if (ignoreWhite) {
        for (std::int32_t c = 0; c < cells; ++c)
            if (!HasWhiteCorner(top, bottom, c))
                emitter.EmitCellSpan(c, 1);
    } else {
        for (std::int32_t c = 0; c < cells; ++c)
            emitter.EmitCellSpan(c, 1);
    }
}

TPassResult RunPass(const TPicture& picture, const TReliefSettings& settings,
                    QuadConsumer& consumer, PassObserver* observer,
                    std::chrono::steady_clock::time_point start)
{
    const GrayRaster& raster = picture.Raster;
    const std::int32_t width = raster.Width();
    const std::int32_t height = raster.Height();

    const TReliefGrid grid = MakeReliefGrid(picture, settings);
    consumer.BeginPass(grid);

    TEmitter emitter(consumer, grid);
    TPassResult result;

    TRowProgress progress;
    progress.RowsTotal = std::max<std::int64_t>(height - 1, 0);
    const std::int64_t cellsPerRow = std::max<std::int64_t>(width - 1, 0);
    progress.CellsTotal = cellsPerRow * progress.RowsTotal;

    for (std::int32_t r = 0; r + 1 < height; ++r) {
        emitter.StartRow(r, raster.Row(r), raster.Row(r + 1));
        ProcessRow(emitter, width, settings);
        if (observer) {
            progress.RowsDone = r + 1;
            progress.CellsDone = cellsPerRow * (r + 1);
            progress.SurfacesSoFar = emitter.SurfaceCount();
            progress.ElapsedSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count();
            if (!observer->RowFinished(progress)) {
                result.Cancelled = true;
                result.SurfaceCount = emitter.SurfaceCount();
                return result;
            }
        }
    }

    for (const TQuad3D& face : BoxFaces(settings, picture))
        emitter.EmitQuad(face);

    result.SurfaceCount = emitter.SurfaceCount();
    return result;
}

}  // namespace

TPassResult ComputeSurfaces(const TPicture& picture, const TReliefSettings& settings,
                            QuadConsumer& consumer, PassObserver* observer)
{
    // The snapshot: whatever the caller changes meanwhile cannot reach us.
    const TReliefSettings snapshot = settings;
    const auto start = std::chrono::steady_clock::now();

    if (observer) {
        const std::int64_t rows = std::max<std::int64_t>(picture.Raster.Height() - 1, 0);
        const std::int64_t cells = std::max<std::int64_t>(picture.Raster.Width() - 1, 0);
        observer->PassStarted(rows * cells);
    }
    TPassResult result;
    try {
        result = RunPass(picture, snapshot, consumer, observer, start);
    } catch (...) {
        if (observer)
            observer->PassEnded();
        throw;
    }
    if (observer)
        observer->PassEnded();
    return result;
}

}  // namespace korvante
