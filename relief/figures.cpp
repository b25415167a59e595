#include "relief/figures.h"

#include "relief/errors.h"
#include "relief/pass.h"
#include "relief/solid/watertight_solid.h"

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
    if (settings.watertight) {
        try {
            // The solid never merges flat runs; the window disables the switch.
            ReliefSettings solidSettings = settings;
            solidSettings.mergeFlatRuns = false;
            const WatertightSolid solid(picture, solidSettings);
            f.solidTriangles = static_cast<std::int64_t>(solid.triangleCount());
            f.solidVertices = static_cast<std::int64_t>(solid.vertexCount());
        } catch (const Error&) {
            // the save tells why; the figures stay at 0
        }
    }
    return f;
}

}  // namespace korvante
