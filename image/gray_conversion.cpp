/*
 * Reduces rows of RGB, ARGB, gray or 8/16-bit channel samples to one gray per pixel, marking each
 * gray in a GrayTally as it goes. Each conversion holds a Counter for one row. The Counter marks
 * levels at once but merges its colour flag into the tally only when it is destroyed.
 * applyGrayTally then turns the finished tally into the picture's range, level count and type.
 */
#include "image/gray_conversion.h"


namespace korvante {

namespace {

// The tally's table is reached through a pointer of the loop's own: a store
// into a byte table may alias anything, so the vector's pointer would be
// loaded again for every pixel.
struct Counter {
    explicit Counter(GrayTally& tally) : tally_(tally), seen_(tally.seen.data()) {}
    // The colour flag reaches the tally only here, so a tally is complete only after every Counter
    // using it is gone.
    ~Counter() { tally_.colorFound = tally_.colorFound || coloured_; }
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    Sample gray(unsigned r, unsigned g, unsigned b)
    {
        // Example: (10, 20, 30) gives gray 20 and marks the row coloured.
        coloured_ |= (r != g) | (r != b);
        return level((r + g + b) / 3);
    }
    Sample level(unsigned value)
    {
        // value must lie below the tally's level count, so 16-bit rows need a tally built with
        // 65,536 levels.
        seen_[value] = 1;
        return static_cast<Sample>(value);
    }

private:
    GrayTally& tally_;
    std::uint8_t* seen_;
    bool coloured_ = false;
};

template <typename Channel, typename Out>
void reduceToGray(const ChannelRow& row, int channels, std::int32_t width, Out* gray,
                  GrayTally& tally)
{
    const auto stride = static_cast<std::size_t>(row.stride);
    Counter count(tally);
    if (channels < 3) {
        for (std::int32_t x = 0; x < width; ++x)
            gray[x] = static_cast<Out>(
                count.level(sampleAt<Channel>(row.channel[0], static_cast<std::size_t>(x) * stride)));
        return;
    }
    for (std::int32_t x = 0; x < width; ++x) {
        const std::size_t at = static_cast<std::size_t>(x) * stride;
        gray[x] = static_cast<Out>(count.gray(sampleAt<Channel>(row.channel[0], at),
                                              sampleAt<Channel>(row.channel[1], at),
                                              sampleAt<Channel>(row.channel[2], at)));
    }
}

}  // namespace

template <typename Out>
void convertToGray(const std::uint8_t* rgb, std::int32_t width, Out* gray, GrayTally& tally)
{
    Counter count(tally);
    for (std::int32_t x = 0; x < width; ++x, rgb += 3)
        gray[x] = static_cast<Out>(count.gray(rgb[0], rgb[1], rgb[2]));
}

template <typename Out>
void convertToGray(const std::uint32_t* argb, std::int32_t width, Out* gray, GrayTally& tally)
{
    Counter count(tally);
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t p = argb[x];
        gray[x] = static_cast<Out>(count.gray((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu));
    }
}

template <typename Out>
void copyGray(const std::uint8_t* in, std::int32_t width, Out* gray, GrayTally& tally)
{
    Counter count(tally);
    for (std::int32_t x = 0; x < width; ++x)
        gray[x] = static_cast<Out>(count.level(in[x]));
}

template <typename Out>
void reduceToGray8(const ChannelRow& row, int channels, std::int32_t width, Out* gray,
                   GrayTally& tally)
{
    reduceToGray<std::uint8_t>(row, channels, width, gray, tally);
}

// Instantiates each conversion for both raster sample types, so their definitions can stay in this
// file.
#define KORVANTE_GRAY_CONVERSIONS(Out)                                                        \
    template void convertToGray(const std::uint8_t*, std::int32_t, Out*, GrayTally&);         \
    template void convertToGray(const std::uint32_t*, std::int32_t, Out*, GrayTally&);        \
    template void copyGray(const std::uint8_t*, std::int32_t, Out*, GrayTally&);              \
    template void reduceToGray8(const ChannelRow&, int, std::int32_t, Out*, GrayTally&);
KORVANTE_GRAY_CONVERSIONS(std::uint8_t)
KORVANTE_GRAY_CONVERSIONS(Sample)
#undef KORVANTE_GRAY_CONVERSIONS

void reduceToGray16(const ChannelRow& row, int channels, std::int32_t width, Sample* gray,
                    GrayTally& tally)
{
    reduceToGray<std::uint16_t>(row, channels, width, gray, tally);
}

void applyGrayTally(const GrayTally& tally, Picture& picture)
{
    const auto levels = static_cast<std::int32_t>(tally.seen.size());
    // minGray starts at the top level and maxGray at 0, so an empty tally leaves them crossed with
    // no levels counted.
    picture.minGray = static_cast<Sample>(levels - 1);
    picture.maxGray = 0;
    picture.grayLevelCount = 0;
    for (std::int32_t g = 0; g < levels; ++g) {
        if (!tally.seen[static_cast<std::size_t>(g)])
            continue;
        if (g < picture.minGray)
            picture.minGray = static_cast<Sample>(g);
        if (g > picture.maxGray)
            picture.maxGray = static_cast<Sample>(g);
        ++picture.grayLevelCount;
    }
    if (tally.colorFound)
        picture.type = PictureType::Color;
    else if (picture.grayLevelCount == 2 && tally.seen.front() && tally.seen.back())
        picture.type = PictureType::BlackWhite;
    else
        picture.type = PictureType::Grayscale;
}

}  // namespace korvante
