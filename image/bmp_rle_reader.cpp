/*
 * Decodes RLE8 and RLE4 bitmaps into a gray raster without QImage. readPalette turns each palette
 * entry into a gray and a colour flag. RleDecoder walks the code stream from pixelOffset, writes
 * grays into the raster and records which palette indices it wrote. readRleBmp then builds the
 * picture's statistics from only those indices, plus index 0 when pixels were left unwritten.
 */
#include "image/bmp_rle_reader.h"

#include <algorithm>
#include <array>

#include "image/gray_conversion.h"
#include "image/picture_error.h"

namespace korvante {

namespace {

// Holds one gray and one colour flag per palette index. Entries past colourCount stay zero, so
// those indices give gray 0 and never count as colour.
struct GrayPalette {
    std::array<std::uint8_t, 256> gray{};
    std::array<bool, 256> coloured{};
};

GrayPalette readPalette(std::span<const std::uint8_t> bytes, const BmpLayout& layout,
                        const std::string& path)
{
    GrayPalette palette;
    // Palette entries follow the 14-byte file header and the info header, four bytes each: blue,
    // green, red, then a byte not read here. Example: red 200, green 100, blue 0 gives gray 100,
    // coloured.
    const std::uint64_t start = 14 + std::uint64_t{layout.infoSize};
    if (start + std::uint64_t{layout.colourCount} * 4 > bytes.size())
        throw pictureError(path, ProblemId::BmpTruncatedInPalette);
    for (std::uint32_t i = 0; i < layout.colourCount; ++i) {
        const std::uint8_t* entry = bytes.data() + start + 4 * std::uint64_t{i};
        const unsigned b = entry[0], g = entry[1], r = entry[2];
        palette.gray[i] = static_cast<std::uint8_t>((r + g + b) / 3);
        palette.coloured[i] = r != g || r != b;
    }
    return palette;
}

// Decodes the stream straight into gray, one row at a time from the bottom
// (the order the file stores them in). Runs that would pass the end of a row
// are cut there. Codes only move forward, so each pixel is written at most
// once and the count of writes tells whether any was skipped.
class RleDecoder {
public:
    RleDecoder(std::span<const std::uint8_t> data, const BmpLayout& layout,
               const GrayPalette& palette, HeightRaster& raster)
        : data_(data), palette_(palette), raster_(raster), fourBit_(layout.bitCount == 4),
          width_(raster.width()), height_(raster.height()), topDown_(layout.topDown)
    {
    }

    void run()
    {
        // Each code is a byte pair. (0, 0) ends the line, (0, 1) ends the bitmap, (0, 2) is a
        // delta followed by two more bytes, (0, n) with n of 3 or more is a literal of n pixels,
        // and (n, v) repeats v n times.
        while (row_ < height_ && at_ + 2 <= data_.size()) {
            const std::uint8_t count = data_[at_];
            const std::uint8_t code = data_[at_ + 1];
            at_ += 2;
            if (count != 0) {
                repeat(count, code);
            } else if (code == 0) {
                nextRow();
            } else if (code == 1) {
                return;
            } else if (code == 2) {
                if (at_ + 2 > data_.size())
                    return;
                // A delta moves right by the first byte and down by the second. Each row it steps
                // into keeps the new column, and the pixels passed over stay unwritten.
                x_ += data_[at_];
                for (int dy = data_[at_ + 1]; dy > 0 && row_ < height_; --dy)
                    nextRow(x_);
                at_ += 2;
            } else {
                literal(code);
            }
        }
    }

    std::uint64_t written() const { return written_; }
    const std::array<bool, 256>& used() const { return used_; }

private:
    void nextRow(std::int64_t x = 0)
    {
        ++row_;
        x_ = x;
        if (row_ < height_)
            out_ = rowOut();
    }

    std::uint8_t* rowOut()
    {
        // Stream row 0 is the raster's bottom row unless topDown is set: with height 4, row 0 goes
        // to raster row 3.
        return raster_.rowOf<std::uint8_t>(static_cast<std::int32_t>(topDown_ ? row_ : height_ - 1 - row_));
    }

    void put(std::uint8_t index)
    {
        // Pixels past the row's end or below the last row are dropped but still advance x_, so
        // later codes keep their place.
        if (x_ < width_ && row_ < height_) {
            if (!out_)
                out_ = rowOut();
            out_[x_] = palette_.gray[index];
            used_[index] = true;
            ++written_;
        }
        ++x_;
    }

    void repeat(int count, std::uint8_t value)
    {
        if (!fourBit_) {
            // Example: width 10, x_ 8 and count 5 write two pixels and leave x_ at 13.
            const std::int64_t n = std::min<std::int64_t>(count, std::max<std::int64_t>(width_ - x_, 0));
            for (std::int64_t i = 0; i < n; ++i)
                put(value);
            x_ += count - n;
            return;
        }
        for (int i = 0; i < count && x_ < width_; ++i)
            put(static_cast<std::uint8_t>(i % 2 == 0 ? value >> 4 : value & 0x0F));
    }

    void literal(int count)
    {
        std::size_t bytes = fourBit_ ? (count + 1u) / 2 : static_cast<std::size_t>(count);
        // Literals fill a whole number of 16-bit words: five 4-bit pixels use 3 bytes and skip 4.
        // Both counts are cut to the data left, so a cut stream ends the loop.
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
    const GrayPalette& palette_;
    HeightRaster& raster_;
    bool fourBit_;
    std::int64_t width_;
    std::int64_t height_;
    bool topDown_;
    std::size_t at_ = 0;
    std::int64_t x_ = 0;
    std::int64_t row_ = 0;
    std::uint8_t* out_ = nullptr;
    std::uint64_t written_ = 0;
    std::array<bool, 256> used_{};
};

}  // namespace

Picture readRleBmp(std::span<const std::uint8_t> bytes, const BmpLayout& layout,
                   const std::string& path)
{
    const GrayPalette palette = readPalette(bytes, layout, path);
    Picture picture;
    // Every pixel starts as index 0, so whatever the stream skips is index 0.
    picture.raster = HeightRaster(static_cast<std::int32_t>(layout.width),
                                static_cast<std::int32_t>(layout.height), palette.gray[0]);
    RleDecoder decoder(bytes.subspan(layout.pixelOffset), layout, palette, picture.raster);
    decoder.run();

    std::array<bool, 256> used = decoder.used();
    const auto pixels = static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height);
    // Unwritten pixels keep index 0's gray, so index 0 joins the statistics only when fewer than
    // width times height pixels were written.
    if (decoder.written() < pixels)
        used[0] = true;
    GrayTally tally;
    for (int i = 0; i < 256; ++i) {
        if (!used[i])
            continue;
        tally.seen[palette.gray[i]] = true;
        tally.colorFound |= palette.coloured[i];
    }
    applyGrayTally(tally, picture);
    return picture;
}

}  // namespace korvante
