/*
 * Turns a picture's stored samples into rows of float heights and runs work on several threads.
 * forParts hands out part numbers from one shared counter to the calling thread and to any threads
 * it could start. It keeps each part's exception in that part's own slot until all threads have
 * joined. forBands cuts the rows into bandCount even bands and runs each band as one part.
 */
#include "relief/prepare/rows.h"

#include <atomic>
#include <exception>
#include <limits>
#include <thread>

namespace korvante {

RasterRows::RasterRows(const HeightRaster& raster, bool ignoreWhite)
    : RowSource(raster.width(), raster.height()), raster_(raster), leftOut_(raster, ignoreWhite),
      buffer_(static_cast<std::size_t>(raster.width()))
{
}

const float* RasterRows::row(std::int32_t y)
{
    float* out = buffer_.data();
    const std::int32_t w = width();
    // Each stored sample type has its own loop, so bytes are read as bytes.
    raster_.visit([&](const auto* first) {
        const auto* in = first + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        // With nothing to leave out, samples are converted with no per-cell test.
        if (!leftOut_.any()) {
            for (std::int32_t x = 0; x < w; ++x)
                out[x] = static_cast<float>(in[x]);
            return;
        }
        // A quiet NaN marks a cell without a height, the mark anyWithoutHeight looks for.
        constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
        for (std::int32_t x = 0; x < w; ++x)
            out[x] = leftOut_(in[x]) ? kNone : static_cast<float>(in[x]);
    });
    return out;
}

int preparationThreads(int threads)
{
    if (threads > 0)
        return threads;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int bandCount(std::int32_t rows, int threads)
{
    // A band thinner than this spends more on its thread and on the rows
    // its windows reach beyond it than it saves.
    constexpr std::int32_t kFewestRows = 8;
    // E.g. 100 rows and 4 threads give min(12, 4) = 4 bands; 5 rows give 0, raised to 1.
    return std::clamp(rows / kFewestRows, 1, preparationThreads(threads));
}

void forParts(int parts, int threads, const std::function<void(int part)>& body)
{
    const int workers = std::min(parts, preparationThreads(threads));
    if (workers <= 1) {
        for (int part = 0; part < parts; ++part)
            body(part);
        return;
    }
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(parts));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int part = next++; part < parts; part = next++) {
            try {
                body(part);
            } catch (...) {
                failures[static_cast<std::size_t>(part)] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> started;
    try {
        for (int k = 1; k < workers; ++k)
            started.emplace_back(work);
    } catch (...) {
        // Fewer threads to be had: the ones started and this one share the parts.
    }
    // The calling thread takes parts too, so all parts get done even when no other thread could be
    // started.
    work();
    for (std::thread& t : started)
        t.join();
    // The lowest failing part is thrown, whichever thread failed first.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

void forBands(std::int32_t rows, int threads,
              const std::function<void(int band, std::int32_t first, std::int32_t end)>& body)
{
    const int bands = bandCount(rows, threads);
    forParts(bands, bands, [&](int band) {
        // 64-bit products keep rows * band from overflowing; 10 rows in 3 bands give [0,3), [3,6)
        // and [6,10).
        body(band, static_cast<std::int32_t>(std::int64_t{rows} * band / bands),
             static_cast<std::int32_t>(std::int64_t{rows} * (band + 1) / bands));
    });
}

}  // namespace korvante
