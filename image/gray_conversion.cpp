#include "image/gray_conversion.h"

namespace korvante {

namespace {

inline std::uint8_t grayOf(unsigned r, unsigned g, unsigned b, GrayTally& tally)
{
    tally.colorFound |= (r != g) | (r != b);
    const auto value = static_cast<std::uint8_t>((r + g + b) / 3);
    tally.seen[value] = true;
    return value;
}

}  // namespace

void convertToGray(const std::uint8_t* rgb, std::int32_t width, Sample* gray,
                   GrayTally& tally)
{
    for (std::int32_t x = 0; x < width; ++x, rgb += 3)
        gray[x] = grayOf(rgb[0], rgb[1], rgb[2], tally);
}

void convertToGray(const std::uint32_t* argb, std::int32_t width, Sample* gray,
                   GrayTally& tally)
{
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t p = argb[x];
        gray[x] = grayOf((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu, tally);
    }
}

void copyGray(const std::uint8_t* in, std::int32_t width, Sample* gray, GrayTally& tally)
{
    for (std::int32_t x = 0; x < width; ++x) {
        gray[x] = in[x];
        tally.seen[in[x]] = true;
    }
}

void applyGrayTally(const GrayTally& tally, Picture& picture)
{
    picture.minGray = 255;
    picture.maxGray = 0;
    picture.grayLevelCount = 0;
    for (int g = 0; g < 256; ++g) {
        if (!tally.seen[g])
            continue;
        if (g < picture.minGray)
            picture.minGray = static_cast<Sample>(g);
        if (g > picture.maxGray)
            picture.maxGray = static_cast<Sample>(g);
        ++picture.grayLevelCount;
    }
    if (tally.colorFound)
        picture.type = PictureType::Color;
    else if (picture.grayLevelCount == 2 && tally.seen[0] && tally.seen[255])
        picture.type = PictureType::BlackWhite;
    else
        picture.type = PictureType::Grayscale;
}

}  // namespace korvante
