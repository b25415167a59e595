#include "relief/mapping.h"

namespace korvante {

namespace {

// The quotient a / d in 32-bit floats. A picture one pixel wide or high has no
// cell that uses the coordinate; 0 keeps the grid free of NaN for writers that
// format every table entry.
double floatQuotient(float a, float d)
{
    if (d == 0.0f)
        return 0.0;
    const float q = a / d;
    return static_cast<double>(q);
}

}  // namespace

double columnToX(std::int32_t c, std::int32_t width, double reliefWidth)
{
    const float a = static_cast<float>(c);
    const float d = static_cast<float>(width) - 1.0f;
    return floatQuotient(a, d) * reliefWidth;
}

double rowToY(std::int32_t r, std::int32_t height, double reliefWidth, double aspectRatio)
{
    const float a = static_cast<float>(height - r) - 1.0f;
    const float d = static_cast<float>(height - 1);
    return (floatQuotient(a, d) * reliefWidth) / aspectRatio;
}

double sampleToZ(Sample s, Sample minSample, Sample maxSample, bool darkHigh, double reliefDepth)
{
    // One value only (or none, before a load): the relief is flat at 0
    // rather than NaN.
    if (maxSample <= minSample)
        return 0.0;
    const double range = static_cast<double>(int{maxSample} - int{minSample});
    const int n = darkHigh ? int{maxSample} - int{s} : int{s} - int{minSample};
    return (static_cast<double>(n) / range) * reliefDepth;
}

bool lowLevelsHigh(const Picture& picture, const ReliefSettings& settings)
{
    return settings.darkIsHigh != picture.grid.has_value();
}

bool edgeIsUniform(const HeightRaster& raster, Sample v)
{
    if (raster.empty())
        return false;
    const std::int32_t w = raster.width();
    const std::int32_t h = raster.height();
    for (std::int32_t x = 0; x < w; ++x)
        if (raster.at(x, 0) != v)
            return false;
    for (std::int32_t y = 0; y < h; ++y)
        if (raster.at(0, y) != v)
            return false;
    for (std::int32_t x = 0; x < w; ++x)
        if (raster.at(x, h - 1) != v)
            return false;
    for (std::int32_t y = 0; y < h; ++y)
        if (raster.at(w - 1, y) != v)
            return false;
    return true;
}

int igesUnitCode(LengthUnit unit)
{
    return unit == LengthUnit::Millimetre ? 2 : 1;
}

bool innerWallsNeeded(const ReliefSettings& settings, const Picture& picture)
{
    const HeightRaster& raster = picture.raster;
    const bool darkHigh = lowLevelsHigh(picture, settings);
    const bool darkLow = !darkHigh;
    if (settings.dimensions.borderWidth > 0.0 && !settings.embossed) {
        if (edgeIsUniform(raster, picture.maxGray) && darkHigh)
            return true;
        if (edgeIsUniform(raster, picture.minGray) && darkLow)
            return true;
    }
    if (settings.embossed) {
        if (edgeIsUniform(raster, picture.minGray) && darkHigh)
            return true;
        if (edgeIsUniform(raster, picture.maxGray) && darkLow)
            return true;
    }
    return false;
}

}  // namespace korvante
