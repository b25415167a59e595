#pragma once
// Small gray pictures and a pass recorder for the IGES tests.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/quad.h"

namespace iges_test {

// A picture whose pixel (x, y) has gray gray(x, y), with the statistics the
// loader would record.
inline korvante::TPicture MakePicture(std::int32_t w, std::int32_t h,
                                      const std::function<std::uint8_t(int, int)>& gray)
{
    korvante::TPicture p;
    p.Raster = korvante::GrayRaster(w, h);
    bool seen[256] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t g = gray(x, y);
            p.Raster.Set(x, y, g);
            p.MinGray = std::min(p.MinGray, g);
            p.MaxGray = std::max(p.MaxGray, g);
            seen[g] = true;
        }
    p.GrayLevelCount = static_cast<std::int32_t>(std::count(seen, seen + 256, true));
    p.AspectRatio = static_cast<double>(w) / h;
    p.FileName = "/pictures/test.bmp";
    return p;
}

// Every piece of a pass in order, taken through the plain entry only.
class QuadRecorder : public korvante::QuadConsumer {
public:
    void AddSurface(const korvante::TQuad3D& q) override { Quads.push_back(q); }
    std::vector<korvante::TQuad3D> Quads;
};

}  // namespace iges_test
