#pragma once
// reduction of a picture to one gray byte a pixel, row by row while it is
// read, and the statistics that come with it.
#include <array>
#include <cstdint>

#include "relief/gray_raster.h"

namespace korvante {

// What the conversion has seen so far: which of the 256 grays occur, and
// whether any pixel had unequal red, green and blue.
struct GrayTally {
    bool colorFound = false;
    std::array<bool, 256> seen{};
};

// rgb holds width pixels of three bytes R, G, B; gray receives width bytes.
// The gray of a pixel is (R + G + B) div 3, which is R itself for a pixel
// whose channels agree.
void convertToGray(const std::uint8_t* rgb, std::int32_t width, std::uint8_t* gray,
                   GrayTally& tally);

// argb holds width words 0xAARRGGBB; alpha plays no part.
void convertToGray(const std::uint32_t* argb, std::int32_t width, std::uint8_t* gray,
                   GrayTally& tally);

// A row that is gray already (a grayscale file) only needs counting.
void tallyGray(const std::uint8_t* gray, std::int32_t width, GrayTally& tally);

// minGray, maxGray, grayLevelCount and type of picture from the finished tally.
// The type rules apply in order: any coloured pixel makes a colour picture;
// exactly the grays 0 and 255 make black/white; anything else is grayscale.
void applyGrayTally(const GrayTally& tally, Picture& picture);

}  // namespace korvante
