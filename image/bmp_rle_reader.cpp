#include "image/bmp_rle_reader.h"

#include <algorithm>
#include <array>

#include "image/gray_conversion.h"
#include "image/picture_error.h"

namespace korvante {

namespace {

struct GrayPalette {
    std::array<std::uint8_t, 256> gray{};
    std::array<bool, 256> coloured{};
};

GrayPalette readPalette(std::span<const std::uint8_t> bytes, const BmpLayout& layout,
                        const std::string& path)
{
    GrayPalette palette;
    const std::uint64_t start = 14 + std::uint64_t{layout.infoSize};
    if (start + std::uint64_t{layout.colourCount} * 4 > bytes.size())
        throw pictureError(path, "the BMP file is truncated inside its palette");
    for (std::uint32_t i = 0; i < layout.colourCount; ++i) {
        const std::uint8_t* entry = bytes.data() + start + 4 * std::uint64_t{i};
        const unsigned b = entry[0], g = entry[1], r = entry[2];
        palette.gray[i] = static_cast<std::uint8_t>((r + g + b) / 3);
        palette.coloured[i] = r != g || r != b;
    }
    return palette;
}

// Decodes the stream into palette indices, one row at a time from the bottom
// (the order the file stores them in). Runs that would pass the end of a row
// are cut there.
class RleDecoder {
public:
    RleDecoder(std::span<const std::uint8_t> data, const BmpLayout& layout, GrayRaster& indices)
        : data_(data), indices_(indices), fourBit_(layout.bitCount == 4),
          width_(indices.width()), height_(indices.height()), topDown_(layout.topDown)
    {
    }

    void run()
    {
        while (row_ < height_ && at_ + 2 <= data_.size()) {
            const std::uint8_t count = data_[at_];
            const std::uint8_t code = data_[at_ + 1];
            at_ += 2;
            if (count != 0) {
                repeat(count, code);
            } else if (code == 0) {
                ++row_;
                x_ = 0;
            } else if (code == 1) {
                return;
            } else if (code == 2) {
                if (at_ + 2 > data_.size())
                    return;
                x_ += data_[at_];
                row_ += data_[at_ + 1];
                at_ += 2;
            } else {
                literal(code);
            }
        }
    }

private:
    void put(std::uint8_t index)
    {
        if (x_ < width_ && row_ < height_)
            indices_.set(static_cast<std::int32_t>(x_), rasterRow(), index);
        ++x_;
    }

    std::int32_t rasterRow() const
    {
        return static_cast<std::int32_t>(topDown_ ? row_ : height_ - 1 - row_);
    }

    void repeat(int count, std::uint8_t value)
    {
        for (int i = 0; i < count; ++i)
            put(fourBit_ ? static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F)
                         : value);
    }

    void literal(int count)
    {
        std::size_t bytes = fourBit_ ? (count + 1u) / 2 : static_cast<std::size_t>(count);
        const std::size_t padded = bytes + (bytes & 1);
        bytes = std::min(bytes, data_.size() - at_);
        for (int i = 0; i < count; ++i) {
            const std::size_t byte = fourBit_ ? i / 2 : static_cast<std::size_t>(i);
            if (byte >= bytes)
                break;
            const std::uint8_t v = data_[at_ + byte];
            put(fourBit_ ? static_cast<std::uint8_t>(i % 2 == 0 ? v >> 4 : v & 0x0F) : v);
        }
        at_ += std::min(padded, data_.size() - at_);
    }

    std::span<const std::uint8_t> data_;
    GrayRaster& indices_;
    bool fourBit_;
    std::int64_t width_;
    std::int64_t height_;
    bool topDown_;
    std::size_t at_ = 0;
    std::int64_t x_ = 0;
    std::int64_t row_ = 0;
};

}  // namespace

Picture readRleBmp(std::span<const std::uint8_t> bytes, const BmpLayout& layout,
                   const std::string& path)
{
    const GrayPalette palette = readPalette(bytes, layout, path);
    Picture picture;
    // Every pixel starts as index 0, so whatever the stream skips is index 0.
    picture.raster = GrayRaster(static_cast<std::int32_t>(layout.width),
                                static_cast<std::int32_t>(layout.height), 0);
    RleDecoder(bytes.subspan(layout.pixelOffset), layout, picture.raster).run();

    GrayTally tally;
    for (std::int32_t y = 0; y < picture.raster.height(); ++y) {
        std::uint8_t* row = picture.raster.row(y);
        for (std::int32_t x = 0; x < picture.raster.width(); ++x) {
            tally.colorFound |= palette.coloured[row[x]];
            row[x] = palette.gray[row[x]];
            tally.seen[row[x]] = true;
        }
    }
    applyGrayTally(tally, picture);
    return picture;
}

}  // namespace korvante
