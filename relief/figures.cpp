#include "relief/figures.h"

#include "relief/pass.h"

namespace korvante {

Figures computeFigures(const Picture& picture, const ReliefSettings& settings)
{
    Figures f;
    const ReliefDimensions& w = settings.dimensions;
    f.resolutionZ = picture.grayLevelCount < 2 ? 0.0 : w.reliefDepth / (picture.grayLevelCount - 1);
    if (!picture.loaded())
        return f;

    const std::int64_t width = picture.raster.width();
    const std::int64_t height = picture.raster.height();
    // Unoptimised and with every white cell: the figure is shown before any
    // pass has run, so it cannot know what merging or skipping would save.
    f.surfaces = (width - 1) * (height - 1) + boxFaceCount(settings, picture);
    f.height3D = w.width / picture.aspectRatio;
    if (width > 1)
        f.resolutionXY = w.width / static_cast<double>(width - 1);

    // Single precision on purpose: the window has always shown these values.
    const float n = static_cast<float>(f.surfaces);
    const float bytesPerTriangle = static_cast<float>((w.decimals - 1) * 12 + 166);
    f.igesKb = n * 492.0f / 1024.0f;
    f.stlAsciiKb = (2.0f * n * bytesPerTriangle + 35.0f) / 1024.0f;
    f.stlBinaryKb = (n * 50.0f * 2.0f + 84.0f) / 1024.0f;
    return f;
}

SizeDisplay sizeForDisplay(float kilobytes)
{
    SizeDisplay d;
    d.value = kilobytes;
    if (kilobytes > 100.0f) {
        d.value = kilobytes / 1024.0f;
        d.megabytes = true;
    }
    d.huge = d.value > 2000.0f;
    return d;
}

}  // namespace korvante
