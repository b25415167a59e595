#include "image/gray_conversion.h"

namespace korvante {

namespace {

inline std::uint8_t Gray(unsigned r, unsigned g, unsigned b, TGrayTally& tally)
{
    tally.ColorFound |= (r != g) | (r != b);
    const auto value = static_cast<std::uint8_t>((r + g + b) / 3);
    tally.Seen[value] = true;
    return value;
}

}  // namespace

void ConvertToGray(const std::uint8_t* rgb, std::int32_t width, std::uint8_t* gray,
                   TGrayTally& tally)
{
    for (std::int32_t x = 0; x < width; ++x, rgb += 3)
        gray[x] = Gray(rgb[0], rgb[1], rgb[2], tally);
}

void ConvertToGray(const std::uint32_t* argb, std::int32_t width, std::uint8_t* gray,
                   TGrayTally& tally)
{
    for (std::int32_t x = 0; x < width; ++x) {
        const std::uint32_t p = argb[x];
        gray[x] = Gray((p >> 16) & 0xFFu, (p >> 8) & 0xFFu, p & 0xFFu, tally);
    }
}

void TallyGray(const std::uint8_t* gray, std::int32_t width, TGrayTally& tally)
{
    for (std::int32_t x = 0; x < width; ++x)
        tally.Seen[gray[x]] = true;
}

void ApplyGrayTally(const TGrayTally& tally, TPicture& picture)
{
    picture.MinGray = 255;
    picture.MaxGray = 0;
    picture.GrayLevelCount = 0;
    for (int g = 0; g < 256; ++g) {
        if (!tally.Seen[g])
            continue;
        if (g < picture.MinGray)
            picture.MinGray = static_cast<std::uint8_t>(g);
        if (g > picture.MaxGray)
            picture.MaxGray = static_cast<std::uint8_t>(g);
        ++picture.GrayLevelCount;
    }
    if (tally.ColorFound)
        picture.Type = TPictureType::Color;
    else if (picture.GrayLevelCount == 2 && tally.Seen[0] && tally.Seen[255])
        picture.Type = TPictureType::BlackWhite;
    else
        picture.Type = TPictureType::Grayscale;
}

}  // namespace korvante
