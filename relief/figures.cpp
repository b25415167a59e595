#include "relief/figures.h"

#include "relief/pass.h"

namespace korvante {

TFigures ComputeFigures(const TPicture& picture, const TReliefSettings& settings)
{
    TFigures f;
    const TWerte& w = settings.Werte;
    f.ResolutionZ = picture.GrayLevelCount < 2 ? 0.0 : w.Tiefe / (picture.GrayLevelCount - 1);
    if (!picture.Loaded())
        return f;

    const std::int64_t width = picture.Raster.Width();
    const std::int64_t height = picture.Raster.Height();
    // Unoptimised and with every white cell: the figure is shown before any
    // pass has run, so it cannot know what merging or skipping would save.
    f.Surfaces = (width - 1) * (height - 1) + BoxFaceCount(settings, picture);
    f.Height3D = w.Breite / picture.AspectRatio;
    if (width > 1)
        f.ResolutionXY = w.Breite / static_cast<double>(width - 1);

    // Single precision on purpose: the window has always shown these values.
    const float n = static_cast<float>(f.Surfaces);
    const float bytesPerTriangle = static_cast<float>((w.Stellen - 1) * 12 + 166);
    f.IgesKb = n * 492.0f / 1024.0f;
    f.StlAsciiKb = (2.0f * n * bytesPerTriangle + 35.0f) / 1024.0f;
    f.StlBinaryKb = (n * 50.0f * 2.0f + 84.0f) / 1024.0f;
    return f;
}

TSizeDisplay SizeForDisplay(float kilobytes)
{
    TSizeDisplay d;
    d.Value = kilobytes;
    if (kilobytes > 100.0f) {
        d.Value = kilobytes / 1024.0f;
        d.Megabytes = true;
    }
    d.Huge = d.Value > 2000.0f;
    return d;
}

}  // namespace korvante
