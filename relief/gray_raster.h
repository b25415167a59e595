#pragma once
// The gray picture as the relief pass sees it: one byte per pixel, row-major,
// (0, 0) the top-left pixel. After intake every pixel is gray, so one byte
// carries the whole colour (red = green = blue = gray).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvante {

class GrayRaster {
public:
    GrayRaster() = default;
    GrayRaster(std::int32_t width, std::int32_t height, std::uint8_t fill = 0)
        : width_(width), height_(height),
          pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}
    // pixels holds width x height bytes, row-major (a reader that fills rows
    // as it decodes them hands them over without a copy).
    GrayRaster(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> pixels)
        : width_(width), height_(height), pixels_(std::move(pixels)) {}

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    std::uint8_t at(std::int32_t x, std::int32_t y) const { return pixels_[index(x, y)]; }
    void set(std::int32_t x, std::int32_t y, std::uint8_t g) { pixels_[index(x, y)] = g; }

    const std::uint8_t* row(std::int32_t y) const { return pixels_.data() + index(0, y); }
    std::uint8_t* row(std::int32_t y) { return pixels_.data() + index(0, y); }

private:
    std::size_t index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

// What a picture load found, kept beside the raster.
enum class PictureType { Color, BlackWhite, Grayscale };

struct Picture {
    GrayRaster raster;
    std::string fileName;        // absolute path of the picture file
    double aspectRatio = 1.0;    // width / height
    std::uint8_t minGray = 255;  // darkest gray found at load
    std::uint8_t maxGray = 0;    // brightest gray found at load
    std::int32_t grayLevelCount = 0;
    PictureType type = PictureType::Grayscale;

    bool loaded() const { return !raster.empty(); }
};

}  // namespace korvante
