/*
 * Turns a height raster into an 8-bit gray image no larger than kBacklitLargestSide on either
 * side. It maps each sample's level through a table that holds one brightness for each level.
 * pictureImage builds that table as an even ramp from 0 to 1, and backlitImage takes it from
 * backlitByLevel. Both then share mappedImage, which keeps only every step-th row and column.
 */
#include "app/backlit_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "relief/lithophane/backlit.h"

namespace korvante {
namespace {

// The image of byLevel[sample] at every step-th pixel, rounded to a byte.
QImage mappedImage(const HeightRaster& raster, const std::vector<double>& byLevel)
{
    // This is the smallest whole step that brings the longer side to at most kBacklitLargestSide:
    // a 3000 x 2000 raster gives (3000 + 1023) / 1024 = 3, so the image is 1000 x 667.
    const int step = std::max(1, (std::max(raster.width(), raster.height()) + kBacklitLargestSide - 1) /
                                     kBacklitLargestSide);
    // Rounded up so a last partial block still gets a pixel, while x * step and y * step stay
    // below the raster's sides.
    const int width = (raster.width() + step - 1) / step;
    const int height = (raster.height() + step - 1) / step;
    QImage image(width, height, QImage::Format_Grayscale8);
    std::vector<Sample> row(static_cast<std::size_t>(raster.width()));
    for (int y = 0; y < height; ++y) {
        const Sample* samples = raster.row(y * step, row.data());
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            // Values outside 0 to 1 are clamped before scaling, so a table entry of 1.2 still
            // gives 255.
            const double v = byLevel[samples[static_cast<std::size_t>(x * step)]];
            out[x] = static_cast<uchar>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
        }
    }
    return image;
}

}  // namespace

QImage pictureImage(const HeightRaster& raster)
{
    // At least two levels, so levels - 1 is never zero; with 256 levels, level 0 maps to 0.0 and
    // level 255 to 1.0.
    const std::int32_t levels = std::max<std::int32_t>(raster.levelCount(), 2);
    std::vector<double> byLevel(static_cast<std::size_t>(levels));
    for (std::size_t s = 0; s < byLevel.size(); ++s)
        byLevel[s] = static_cast<double>(s) / static_cast<double>(levels - 1);
    return mappedImage(raster, byLevel);
}

QImage backlitImage(const HeightRaster& raster, const LithophaneSettings& settings)
{
    // The same floor of two levels as pictureImage, so both tables have the same size for one
    // raster.
    return mappedImage(raster, backlitByLevel(settings, std::max<std::int32_t>(raster.levelCount(), 2)));
}

}  // namespace korvante
