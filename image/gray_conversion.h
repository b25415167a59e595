#pragma once
// reduction of a picture to one gray value a pixel, row by row while it is
// read, and the statistics that come with it. An 8-bit picture's grays are
// 0..255, 256 levels; a 16-bit one keeps its 65,536.
#include <cstdint>
#include <cstring>
#include <vector>

#include "relief/height_raster.h"

namespace korvante {

// What the conversion has seen so far: which levels occur, and whether any
// pixel had unequal red, green and blue.
struct GrayTally {
    explicit GrayTally(std::int32_t levelCount = kByteLevels)
        : seen(static_cast<std::size_t>(levelCount))
    {
    }
    bool colorFound = false;
    std::vector<std::uint8_t> seen;  // by level: 1 once it occurred
};

// The conversions write a raster's row as it keeps its samples: Out is
// std::uint8_t or Sample (see HeightRaster::rowOf).

// rgb holds width pixels of three bytes R, G, B; gray receives width samples.
// The gray of a pixel is (R + G + B) div 3, which is R itself for a pixel
// whose channels agree.
template <typename Out>
void convertToGray(const std::uint8_t* rgb, std::int32_t width, Out* gray, GrayTally& tally);

// argb holds width words 0xAARRGGBB; alpha plays no part.
template <typename Out>
void convertToGray(const std::uint32_t* argb, std::int32_t width, Out* gray, GrayTally& tally);

// A row that is gray already (a grayscale file) is only copied and counted.
template <typename Out>
void copyGray(const std::uint8_t* in, std::int32_t width, Out* gray, GrayTally& tally);

// One row of a file's 8- or 16-bit channels: where the first sample of
// each of the first (up to three) channels lies, and how many samples lie
// between one pixel's and the next's (the samples a pixel when they lie
// together, 1 when each channel has a plane of its own). 16-bit samples are
// in the machine's byte order.
struct ChannelRow {
    const std::uint8_t* channel[3] = {nullptr, nullptr, nullptr};
    std::int32_t stride = 1;
};

// The index-th sample of type T from first, which need not be aligned.
template <typename T>
inline T sampleAt(const std::uint8_t* first, std::size_t index)
{
    T value;
    std::memcpy(&value, first + index * sizeof(T), sizeof(T));
    return value;
}

// channels is 1 (gray) or 3 (red, green, blue; alpha and further samples
// play no part): the gray is (R + G + B) div 3 at the channels' own
// precision, as convertToGray takes it from bytes.
template <typename Out>
void reduceToGray8(const ChannelRow& row, int channels, std::int32_t width, Out* gray,
                   GrayTally& tally);
void reduceToGray16(const ChannelRow& row, int channels, std::int32_t width, Sample* gray,
                    GrayTally& tally);

// minGray, maxGray, grayLevelCount and type of picture from the finished tally.
// The type rules apply in order: any coloured pixel makes a colour picture;
// exactly the lowest and the top level make black/white; anything else is
// grayscale.
void applyGrayTally(const GrayTally& tally, Picture& picture);

}  // namespace korvante
