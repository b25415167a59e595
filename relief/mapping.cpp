#include "relief/mapping.h"

#include <cstdio>

namespace korvante {

namespace {

// The quotient a / d in 32-bit floats. A picture one pixel wide or high has no
// cell that uses the coordinate; 0 keeps the grid free of NaN for writers that
// format every table entry.
double FloatQuotient(float a, float d)
{
    if (d == 0.0f)
        return 0.0;
    const float q = a / d;
    return static_cast<double>(q);
}

}  // namespace

double ColumnToX(std::int32_t c, std::int32_t width, double breite)
{
    const float a = static_cast<float>(c);
    const float d = static_cast<float>(width) - 1.0f;
    return FloatQuotient(a, d) * breite;
}

double RowToY(std::int32_t r, std::int32_t height, double breite, double aspectRatio)
{
    const float a = static_cast<float>(height - r) - 1.0f;
    const float d = static_cast<float>(height - 1);
    return (FloatQuotient(a, d) * breite) / aspectRatio;
}

double GrayToZ(std::uint8_t g, std::uint8_t minGray, std::uint8_t maxGray, bool darkHigh,
               double tiefe)
{
    const double range = static_cast<double>(static_cast<std::uint8_t>(maxGray - minGray));
    // One gray value only: the relief is flat at 0 rather than NaN.
    if (range == 0.0)
        return 0.0;
    const int n = darkHigh ? int{maxGray} - int{g} : int{g} - int{minGray};
    return (static_cast<double>(n) / range) * tiefe;
}

bool EdgeIsUniform(const GrayRaster& raster, std::uint8_t v)
{
    if (raster.Empty())
        return false;
    const std::int32_t w = raster.Width();
    const std::int32_t h = raster.Height();
    const std::uint8_t* top = raster.Row(0);
    const std::uint8_t* bottom = raster.Row(h - 1);
    for (std::int32_t x = 0; x < w; ++x)
        if (top[x] != v)
            return false;
    for (std::int32_t y = 0; y < h; ++y)
        if (raster.At(0, y) != v)
            return false;
    for (std::int32_t x = 0; x < w; ++x)
        if (bottom[x] != v)
            return false;
    for (std::int32_t y = 0; y < h; ++y)
        if (raster.At(w - 1, y) != v)
            return false;
    return true;
}

int IgesUnitCode(int unitIndex)
{
    return unitIndex == 0 ? 2 : 1;
}

bool InnerWallsNeeded(const TReliefSettings& settings, const TPicture& picture)
{
    const GrayRaster& raster = picture.Raster;
    const bool darkHigh = settings.SchwarzDick;
    const bool darkLow = !settings.SchwarzDick;
    if (settings.Werte.Rand > 0.0 && !settings.Erhaben) {
        if (EdgeIsUniform(raster, picture.MaxGray) && darkHigh)
            return true;
        if (EdgeIsUniform(raster, picture.MinGray) && darkLow)
            return true;
    }
    if (settings.Erhaben) {
        if (EdgeIsUniform(raster, picture.MinGray) && darkHigh)
            return true;
        if (EdgeIsUniform(raster, picture.MaxGray) && darkLow)
            return true;
    }
    return false;
}

std::string FormatDuration(std::int64_t elapsedSeconds)
{
    char text[64];
    std::snprintf(text, sizeof text, "%lldmin %llds",
                  static_cast<long long>(elapsedSeconds / 60),
                  static_cast<long long>(elapsedSeconds % 60));
    return text;
}

}  // namespace korvante
