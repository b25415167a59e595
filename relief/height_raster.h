#pragma once
// The picture as the relief pass sees it: one height sample per pixel,
// row-major, (0, 0) the top-left pixel. A sample is one of the raster's
// levels, 0 (darkest, lowest with "dark low") up to levelCount - 1 (white):
// an 8-bit picture has 256 levels, a 16-bit one 65,536.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace korvante {

// A sample's value wherever it leaves the raster; a raster of up to 256
// levels keeps each in one byte.
using Sample = std::uint16_t;

// The levels of an 8-bit picture, and of a 16-bit one or an elevation grid.
inline constexpr std::int32_t kByteLevels = 256;
inline constexpr std::int32_t kWordLevels = 65536;

// Copies n byte samples into out as Sample values.
inline void widenSamples(const std::uint8_t* in, std::int32_t n, Sample* out)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = in[i];
}

// Most pictures have 8 bits, and two bytes a sample would double the
// largest block of a conversion's memory: a raster of up to 256 levels keeps
// one byte a sample, any other two. The level count alone decides, so two
// rasters of one picture always keep it alike. Loops that read every sample
// reach the stored type through visit() or rowOf<T>(); others take rows
// widened to Sample, or single samples.
class HeightRaster {
public:
    HeightRaster() = default;
    HeightRaster(std::int32_t width, std::int32_t height, Sample fill = 0,
                 std::int32_t levelCount = kByteLevels)
        : width_(width), height_(height), levelCount_(levelCount)
    {
        const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
        if (byteSamples())
            bytes_.assign(n, static_cast<std::uint8_t>(fill));
        else
            words_.assign(n, fill);
    }
    // samples holds width x height values, row-major (a reader that fills rows
    // as it decodes them hands them over without a copy when their type is
    // the one the level count asks for).
    HeightRaster(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> samples,
                 std::int32_t levelCount = kByteLevels)
        : width_(width), height_(height), levelCount_(levelCount)
    {
        if (byteSamples())
            bytes_ = std::move(samples);
        else
            words_.assign(samples.begin(), samples.end());
    }
    HeightRaster(std::int32_t width, std::int32_t height, std::vector<Sample> samples,
                 std::int32_t levelCount)
        : width_(width), height_(height), levelCount_(levelCount)
    {
        if (byteSamples()) {
            bytes_.resize(samples.size());
            for (std::size_t i = 0; i < samples.size(); ++i)
                bytes_[i] = static_cast<std::uint8_t>(samples[i]);
        } else {
            words_ = std::move(samples);
        }
    }

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool empty() const { return bytes_.empty() && words_.empty(); }

    // How many values a sample can take (2..65536); tables by sample have
    // this size.
    std::int32_t levelCount() const { return levelCount_; }
    // White: the brightest level.
    Sample topLevel() const { return static_cast<Sample>(levelCount_ - 1); }
    // Whether a sample takes one byte (else two): at most 256 levels.
    bool byteSamples() const { return levelCount_ <= kByteLevels; }

    // The memory the samples take.
    std::size_t storageBytes() const { return bytes_.capacity() + words_.capacity() * sizeof(Sample); }

    // Whether some cells hold no height (an elevation grid's no-data). Such
    // a raster keeps its top level for them and its data in the levels
    // below, so they are left out as ignored white is, by the same test.
    bool hasNoData() const { return noData_; }
    void setHasNoData(bool noData) { noData_ = noData; }

    Sample at(std::int32_t x, std::int32_t y) const
    {
        const std::size_t i = index(x, y);
        return byteSamples() ? Sample{bytes_[i]} : words_[i];
    }
    void set(std::int32_t x, std::int32_t y, Sample s)
    {
        const std::size_t i = index(x, y);
        if (byteSamples())
            bytes_[i] = static_cast<std::uint8_t>(s);
        else
            words_[i] = s;
    }

    // Row y as stored: T is std::uint8_t for a raster of byteSamples(),
    // Sample for any other.
    template <typename T>
    const T* rowOf(std::int32_t y) const
    {
        return first<T>() + index(0, y);
    }
    template <typename T>
    T* rowOf(std::int32_t y)
    {
        return const_cast<T*>(std::as_const(*this).first<T>()) + index(0, y);
    }

    // Row y as Samples: the stored row of a raster of two-byte samples, or
    // the row widened into buffer (width() samples) and buffer returned.
    const Sample* row(std::int32_t y, Sample* buffer) const
    {
        if (!byteSamples())
            return rowOf<Sample>(y);
        widenSamples(rowOf<std::uint8_t>(y), width_, buffer);
        return buffer;
    }

    // f(first) with first pointing at sample (0, 0) as stored (a const
    // std::uint8_t* or const Sample*, rows width() apart): a loop over many
    // samples is compiled for each type and reads them unwidened.
    template <typename F>
    decltype(auto) visit(F&& f) const
    {
        if (byteSamples())
            return std::forward<F>(f)(bytes_.data());
        return std::forward<F>(f)(words_.data());
    }

private:
    template <typename T>
    const T* first() const
    {
        static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, Sample>);
        if constexpr (std::is_same_v<T, std::uint8_t>)
            return bytes_.data();
        else
            return words_.data();
    }

    std::size_t index(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t levelCount_ = kByteLevels;
    bool noData_ = false;
    std::vector<std::uint8_t> bytes_;  // when byteSamples()
    std::vector<Sample> words_;        // otherwise
};

// What a picture load found, kept beside the raster.
enum class PictureType { Color, BlackWhite, Grayscale };

// What an elevation grid measured, beside the levels its heights became:
// the values its lowest and highest data levels (minGray, maxGray) stand for,
// the levels between them spread evenly, and the distance between the
// centres of neighbouring cells. All are in the grid's own unit, which the
// scale figures take for metres.
struct ElevationGrid {
    double lowest = 0.0;
    double highest = 0.0;
    // None when the file gives no distance in a unit of length (a plain
    // float TIFF, a GeoTIFF in degrees).
    std::optional<double> cellSize;
    std::int64_t noDataCells = 0;
};

struct Picture {
    HeightRaster raster;
    std::string fileName;        // absolute path of the picture file
    double aspectRatio = 1.0;    // width / height
    // Before a load minGray lies above every sample and maxGray below, so
    // the first sample a count sees is both.
    Sample minGray = 65535;      // darkest sample found at load
    Sample maxGray = 0;          // brightest sample found at load
    std::int32_t grayLevelCount = 0;  // distinct samples found at load
    PictureType type = PictureType::Grayscale;
    // Set for an elevation grid (a float TIFF, a GeoTIFF, an ESRI ASCII
    // grid), whose larger values stand higher where a picture's brighter
    // pixels stand lower; see lowLevelsHigh in relief/mapping.h.
    std::optional<ElevationGrid> grid;

    bool loaded() const { return !raster.empty(); }
    // How many values a sample can take; see HeightRaster::levelCount.
    std::int32_t levelCount() const { return raster.levelCount(); }
};

// Which samples a relief leaves out: the top level with "ignore white" or in
// a raster with no-data cells, else none. Every part that drops cells asks
// this one test.
class LeftOut {
public:
    LeftOut(const HeightRaster& raster, bool ignoreWhite)
        : level_(ignoreWhite || raster.hasNoData() ? std::int32_t{raster.topLevel()} : -1) {}

    // Whether any sample can be left out at all.
    bool any() const { return level_ >= 0; }

    bool operator()(Sample s) const { return std::int32_t{s} == level_; }

    // Whether the cell between columns c and c + 1 of two neighbouring rows
    // (of either sample type) has a corner that is left out.
    template <typename T>
    bool cell(const T* top, const T* bottom, std::int32_t c) const
    {
        return (*this)(top[c]) | (*this)(top[c + 1]) | (*this)(bottom[c]) | (*this)(bottom[c + 1]);
    }

private:
    std::int32_t level_;  // -1: no sample is left out
};

}  // namespace korvante
