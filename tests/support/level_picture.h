#pragma once
// A picture made in memory from a level for every pixel, with the darkest
// and brightest levels the reader would record: for the tests of the passes
// over heights, which need no file.
#include <algorithm>
#include <functional>

#include "relief/height_raster.h"

namespace korvante::test {

// level(x, y) is clamped to 0 .. levels - 1.
inline Picture levelPicture(int w, int h, const std::function<int(int x, int y)>& level,
                            std::int32_t levels = kByteLevels)
{
    Picture p;
    p.raster = HeightRaster(w, h, 0, levels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto s = static_cast<Sample>(std::clamp(level(x, y), 0, levels - 1));
            p.raster.set(x, y, s);
            p.minGray = std::min(p.minGray, s);
            p.maxGray = std::max(p.maxGray, s);
        }
    p.aspectRatio = static_cast<double>(w) / h;
    return p;
}

}  // namespace korvante::test
