#pragma once
// What the fit's passes over the picture share: the pixels' heights row by
// row, ranges of rows for the worker threads, and progress and cancel told to
// a PassObserver from the calling thread only.
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante {
class PassObserver;
}

namespace korvante::fit {

// Z of every pixel centre as the relief's mapping gives it (sampleToZ, with
// the picture's darkest and brightest sample spanning the relief depth).
class PixelHeights {
public:
    PixelHeights(const Picture& picture, const ReliefSettings& settings);
    std::int32_t width() const { return raster_->width(); }
    std::int32_t height() const { return raster_->height(); }
    // Row r's heights into out (width() values); samples is scratch of width().
    void row(std::int32_t r, Sample* samples, double* out) const;

private:
    const HeightRaster* raster_;
    std::vector<double> zOfLevel_;
};

class FitProgress {
public:
    // rowsTotal: the rows every round of the fit may pass over, estimated.
    FitProgress(PassObserver* observer, std::int64_t cellsTotal, std::int64_t rowsTotal);
    ~FitProgress();
    FitProgress(const FitProgress&) = delete;
    FitProgress& operator=(const FitProgress&) = delete;

    // From any thread after each row; only the calling thread asks the
    // observer. False once the fit is to stop.
    bool rowDone(bool callingThread);
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }
    // Tells the observer the whole is done.
    void finish();

private:
    void report(std::int64_t rows);

    PassObserver* observer_;
    std::int64_t cellsTotal_;
    std::int64_t rowsTotal_;
    std::int64_t cellsPerRow_;
    std::atomic<std::int64_t> rowsDone_{0};
    std::atomic<bool> cancelled_{false};
};

// Runs work(first, last, worker) for each range [starts[i], starts[i + 1])
// (the last one up to rows), range 0 on the calling thread, the others on
// threads of their own; returns when all are done. An exception of a worker
// is rethrown here.
void runRowRanges(const std::vector<std::int32_t>& starts, std::int32_t rows,
                  const std::function<void(std::int32_t, std::int32_t, int)>& work);

// Up to `threads` starts of ranges of rows, each at a row for which
// boundary(r) holds (row 0 always), about equally long.
std::vector<std::int32_t> rowRangeStarts(std::int32_t rows, int threads,
                                         const std::function<bool(std::int32_t)>& boundary);

// The threads a fit uses: `asked`, or every hardware thread for 0.
int fitThreads(int asked);

}  // namespace korvante::fit
