#pragma once
// A height raster filled from the top, one decoded row after another. The
// memory is reserved but not touched up front, so a file that announces a
// huge picture and then fails costs only the rows it really delivered.
#include <cstdint>
#include <utility>
#include <vector>

#include "relief/height_raster.h"

namespace korvante {

// T is the type the raster keeps its samples in: std::uint8_t for up to
// 256 levels, Sample above (see HeightRaster).
template <typename T>
class RasterRows {
public:
    RasterRows(std::int32_t width, std::int32_t height, std::int32_t levelCount)
        : width_(width), height_(height), levelCount_(levelCount)
    {
        pixels_.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    }

    // The next row to fill, width samples.
    T* next()
    {
        const std::size_t start = pixels_.size();
        pixels_.resize(start + static_cast<std::size_t>(width_));
        return pixels_.data() + start;
    }

    // Call once all height rows are filled.
    HeightRaster finish() { return HeightRaster(width_, height_, std::move(pixels_), levelCount_); }

private:
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t levelCount_;
    std::vector<T> pixels_;
};

}  // namespace korvante
