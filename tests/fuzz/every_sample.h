#pragma once
// What the intake fuzzers do with a picture they were given: every sample is
// read once, so a row left unfilled shows up under MSan and a wrong size
// under ASan.
#include <cstdint>

#include "relief/height_raster.h"

inline void readEverySample(const korvante::Picture& picture)
{
    unsigned sum = 0;
    for (std::int32_t y = 0; y < picture.raster.height(); ++y)
        for (std::int32_t x = 0; x < picture.raster.width(); ++x)
            sum += picture.raster.at(x, y);
    volatile unsigned sink = sum;
    (void)sink;
}
