#pragma once
// Pictures for the surface fit and the heights and positions their pixel
// centres have, worked out here from the relief's rules rather than from the
// fit's own tables.
#include <algorithm>
#include <cstdint>
#include <functional>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante::fittest {

inline Picture makePicture(int w, int h, const std::function<int(int x, int y)>& level,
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
