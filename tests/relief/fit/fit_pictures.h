#pragma once
// Pictures for the surface fit and the heights and positions their pixel
// centres have, worked out here from the relief's rules rather than from the
// fit's own tables.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"
#include "support/level_picture.h"

namespace korvante::fittest {

inline Picture makePicture(int w, int h, const std::function<int(int x, int y)>& level,
                           std::int32_t levels = kByteLevels)
{
    return test::levelPicture(w, h, level, levels);
}

// A picture's pixel, dark high: the darkest sample at the relief depth, the
// brightest at 0.
inline double pixelZ(const Picture& p, const ReliefSettings& s, int x, int y)
{
    if (p.maxGray == p.minGray)
        return 0.0;
    return s.dimensions.reliefDepth * (p.maxGray - p.raster.at(x, y)) / (p.maxGray - p.minGray);
}

inline double pixelX(const Picture& p, const ReliefSettings& s, int x)
{
    return s.dimensions.width * x / (p.raster.width() - 1);
}

// Row 0 at the top, at Y = width / aspect ratio; the last row at Y = 0.
inline double pixelY(const Picture& p, const ReliefSettings& s, int y)
{
    const int h = p.raster.height();
    return s.dimensions.width / p.aspectRatio * (h - 1 - y) / (h - 1);
}

}  // namespace korvante::fittest
