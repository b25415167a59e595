/*
 * Provides the fit's per-row support. A table maps each sample level to Z. A progress counter is
 * bumped by every worker but reported only by the calling thread. Helpers cut the rows into ranges
 * and run one range per thread. Workers call rowDone after each row and stop once it returns
 * false.
 */
#include "relief/fit/fit_rows.h"

#include <algorithm>
#include <exception>
#include <thread>

#include "relief/mapping.h"
#include "relief/pass.h"

namespace korvante::fit {

PixelHeights::PixelHeights(const Picture& picture, const ReliefSettings& settings)
    : raster_(&picture.raster), zOfLevel_(static_cast<std::size_t>(picture.levelCount()))
{
    // Z is computed once per sample level, so row() costs one table lookup per pixel; every sample
    // must stay below levelCount().
    const bool lowHigh = lowLevelsHigh(picture, settings);
    for (std::int32_t s = 0; s < picture.levelCount(); ++s)
        zOfLevel_[static_cast<std::size_t>(s)] =
            sampleToZ(static_cast<Sample>(s), picture.minGray, picture.maxGray, lowHigh,
                      settings.dimensions.reliefDepth);
}

void PixelHeights::row(std::int32_t r, Sample* samples, double* out) const
{
    const Sample* s = raster_->row(r, samples);
    const std::int32_t w = raster_->width();
    for (std::int32_t c = 0; c < w; ++c)
        out[c] = zOfLevel_[s[c]];
}

FitProgress::FitProgress(PassObserver* observer, std::int64_t cellsTotal, std::int64_t rowsTotal)
    : observer_(observer), cellsTotal_(cellsTotal), rowsTotal_(std::max<std::int64_t>(rowsTotal, 1)),
      cellsPerRow_(cellsTotal / std::max<std::int64_t>(rowsTotal, 1))
{
    if (observer_)
        observer_->passStarted(cellsTotal_);
}

FitProgress::~FitProgress()
{
    if (observer_)
        observer_->passEnded();
}

void FitProgress::report(std::int64_t rows)
{
    RowProgress p;
    p.rowsTotal = rowsTotal_;
    // A round more than estimated keeps the bar just short of its end.
    p.rowsDone = std::min(rows, rowsTotal_ - 1);
    p.cellsTotal = cellsTotal_;
    p.cellsDone = p.rowsDone * cellsPerRow_;
    if (!observer_->rowFinished(p))
        cancelled_.store(true, std::memory_order_relaxed);
}

bool FitProgress::rowDone(bool callingThread)
{
    // Every thread counts its rows, but only the calling thread calls the observer. Relaxed order
    // is used because the counter and the flag carry no other data with them.
    const std::int64_t rows = rowsDone_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (callingThread && observer_ && !cancelled())
        report(rows);
    return !cancelled();
}

void FitProgress::finish()
{
    if (!observer_ || cancelled())
        return;
    RowProgress p;
    p.rowsTotal = rowsTotal_;
    p.rowsDone = rowsTotal_;
    p.cellsTotal = cellsTotal_;
    p.cellsDone = cellsTotal_;
    observer_->rowFinished(p);
}

void runRowRanges(const std::vector<std::int32_t>& starts, std::int32_t rows,
                  const std::function<void(std::int32_t, std::int32_t, int)>& work)
{
    const int n = static_cast<int>(starts.size());
    const auto end = [&](int i) { return i + 1 < n ? starts[static_cast<std::size_t>(i + 1)] : rows; };
    // There is one slot per range. Every thread is joined before any exception is rethrown, and
    // the exception from the lowest range is the one rethrown.
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(n));
    std::vector<std::thread> threads;
    for (int i = 1; i < n; ++i)
        threads.emplace_back([&, i] {
            try {
                work(starts[static_cast<std::size_t>(i)], end(i), i);
            } catch (...) {
                errors[static_cast<std::size_t>(i)] = std::current_exception();
            }
        });
    try {
        // Range 0 runs as worker 0 on the calling thread, so this is the worker that may report
        // progress.
        work(starts[0], end(0), 0);
    } catch (...) {
        errors[0] = std::current_exception();
    }
    for (auto& t : threads)
        t.join();
    for (const auto& e : errors)
        if (e)
            std::rethrow_exception(e);
}

std::vector<std::int32_t> rowRangeStarts(std::int32_t rows, int threads,
                                         const std::function<bool(std::int32_t)>& boundary)
{
    std::vector<std::int32_t> starts{0};
    for (int t = 1; t < threads; ++t) {
        // The product is taken in 64 bits so rows * t cannot overflow. For example, 10 rows over 4
        // threads aim at rows 2, 5 and 7, and each target moves on to the next row where boundary
        // holds. A start at or past rows, or not beyond the previous start, is dropped, which
        // leaves fewer ranges.
        std::int32_t r = static_cast<std::int32_t>(static_cast<std::int64_t>(rows) * t / threads);
        while (r < rows && !boundary(r))
            ++r;
        if (r < rows && r > starts.back())
            starts.push_back(r);
    }
    return starts;
}

int fitThreads(int asked)
{
    if (asked > 0)
        return asked;
    // hardware_concurrency may report 0, so the result is at least 1; any asked value of 0 or
    // below lands here.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace korvante::fit
