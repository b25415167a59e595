#pragma once
// Reduction of a picture to one gray byte a pixel, row by row while it is
// read, and the statistics that come with it.
#include <array>
#include <cstdint>

#include "relief/gray_raster.h"

namespace korvante {

// What the conversion has seen so far: which of the 256 grays occur, and
// whether any pixel had unequal red, green and blue.
struct TGrayTally {
    bool ColorFound = false;
    std::array<bool, 256> Seen{};
};

// rgb holds width pixels of three bytes R, G, B; gray receives width bytes.
// The gray of a pixel is (R + G + B) div 3, which is R itself for a pixel
// whose channels agree.
void ConvertToGray(const std::uint8_t* rgb, std::int32_t width, std::uint8_t* gray,
                   TGrayTally& tally);

// argb holds width words 0xAARRGGBB; alpha plays no part.
void ConvertToGray(const std::uint32_t* argb, std::int32_t width, std::uint8_t* gray,
                   TGrayTally& tally);

// A row that is gray already (a grayscale file) only needs counting.
void TallyGray(const std::uint8_t* gray, std::int32_t width, TGrayTally& tally);

// MinGray, MaxGray, GrayLevelCount and Type of picture from the finished tally.
// The type rules apply in order: any coloured pixel makes a colour picture;
// exactly the grays 0 and 255 make black/white; anything else is grayscale.
void ApplyGrayTally(const TGrayTally& tally, TPicture& picture);

}  // namespace korvante
