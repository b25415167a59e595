#pragma once
// reduction of a picture to one gray value a pixel, row by row while it is
// read, and the statistics that come with it. The grays are 8-bit (0..255);
// the raster keeps them as its 16-bit samples, 256 levels.
#include <array>
#include <cstdint>

#include "relief/height_raster.h"

namespace korvante {

// What the conversion has seen so far: which of the 256 grays occur, and
// whether any pixel had unequal red, green and blue.
struct GrayTally {
    bool colorFound = false;
    std::array<bool, 256> seen{};
};

// rgb holds width pixels of three bytes R, G, B; gray receives width samples.
// The gray of a pixel is (R + G + B) div 3, which is R itself for a pixel
// whose channels agree.
void convertToGray(const std::uint8_t* rgb, std::int32_t width, Sample* gray,
                   GrayTally& tally);

// argb holds width words 0xAARRGGBB; alpha plays no part.
void convertToGray(const std::uint32_t* argb, std::int32_t width, Sample* gray,
                   GrayTally& tally);

// A row that is gray already (a grayscale file) is only widened and counted.
void copyGray(const std::uint8_t* in, std::int32_t width, Sample* gray, GrayTally& tally);

// minGray, maxGray, grayLevelCount and type of picture from the finished tally.
// The type rules apply in order: any coloured pixel makes a colour picture;
// exactly the grays 0 and 255 make black/white; anything else is grayscale.
void applyGrayTally(const GrayTally& tally, Picture& picture);

}  // namespace korvante
