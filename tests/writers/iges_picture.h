#pragma once
// small gray pictures and a pass recorder for the IGES tests.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "relief/height_raster.h"
#include "relief/pass.h"
#include "relief/quad.h"

namespace iges_test {

// A picture whose pixel (x, y) has gray gray(x, y), with the statistics the
// loader would record.
inline korvante::Picture makePicture(std::int32_t w, std::int32_t h,
                                      const std::function<std::uint8_t(int, int)>& gray)
{
    korvante::Picture p;
    p.raster = korvante::HeightRaster(w, h);
    bool seen[256] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t g = gray(x, y);
            p.raster.set(x, y, g);
            p.minGray = std::min<korvante::Sample>(p.minGray, g);
            p.maxGray = std::max<korvante::Sample>(p.maxGray, g);
            seen[g] = true;
        }
    p.grayLevelCount = static_cast<std::int32_t>(std::count(seen, seen + 256, true));
    p.aspectRatio = static_cast<double>(w) / h;
    p.fileName = "/pictures/test.bmp";
    return p;
}

// Every piece of a pass in order, taken through the plain entry only.
class QuadRecorder : public korvante::QuadConsumer {
public:
    void addSurface(const korvante::Quad3D& q) override { quads.push_back(q); }
    std::vector<korvante::Quad3D> quads;
};

}  // namespace iges_test
