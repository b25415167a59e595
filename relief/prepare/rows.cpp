#include "relief/prepare/rows.h"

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
    const Sample* in = raster_.row(y);
    float* out = buffer_.data();
    const std::int32_t w = width();
    if (!leftOut_.any()) {
        for (std::int32_t x = 0; x < w; ++x)
            out[x] = static_cast<float>(in[x]);
        return out;
    }
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    for (std::int32_t x = 0; x < w; ++x)
        out[x] = leftOut_(in[x]) ? kNone : static_cast<float>(in[x]);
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
    return std::clamp(rows / kFewestRows, 1, preparationThreads(threads));
}

void forBands(std::int32_t rows, int threads,
              const std::function<void(int band, std::int32_t first, std::int32_t end)>& body)
{
    const int bands = bandCount(rows, threads);
    auto first = [&](int band) {
        return static_cast<std::int32_t>(std::int64_t{rows} * band / bands);
    };
    if (bands == 1) {
        body(0, 0, rows);
        return;
    }
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(bands));
    auto run = [&](int band) {
        try {
            body(band, first(band), first(band + 1));
        } catch (...) {
            failures[static_cast<std::size_t>(band)] = std::current_exception();
        }
    };
    std::vector<std::thread> workers;
    try {
        for (int band = 1; band < bands; ++band)
            workers.emplace_back(run, band);
    } catch (...) {
        // No thread to be had: what did not start runs here.
        for (int band = static_cast<int>(workers.size()) + 1; band < bands; ++band)
            run(band);
    }
    run(0);
    for (std::thread& t : workers)
        t.join();
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

}  // namespace korvante
