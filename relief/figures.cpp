/*
 * Derives the figures that need no computation from the picture and the settings, and builds a
 * mesh only to count it when nothing short of a build can tell.
 */
#include "relief/figures.h"

#include "relief/errors.h"
#include "relief/model.h"
#include "relief/true_scale.h"

namespace korvante {

Figures computeFigures(const Picture& picture, const ReliefSettings& settings)
{
    Figures f;
    const ReliefDimensions& w = settings.dimensions;
    // E.g. 256 gray levels and a depth of 5 give 5/255 per level; below two levels there is no
    // step, so the value is 0.
    f.resolutionZ = picture.grayLevelCount < 2 ? 0.0 : w.reliefDepth / (picture.grayLevelCount - 1);
    if (picture.maxGray > picture.minGray)
        f.heightStep = w.reliefDepth / static_cast<double>(picture.maxGray - picture.minGray);
    // This is set before the loaded test, so it is filled in even when no picture is loaded.
    f.scaleDenominator = scaleDenominator(picture, settings);
    if (!picture.loaded())
        return f;

    // E.g. a 100 by 50 picture with all 13 box faces gives 99 × 49 + 13 = 4864 surfaces.
    const std::int64_t width = picture.raster.width();
    const std::int64_t height = picture.raster.height();
    // Unoptimised and with every white cell: the figure is shown before any
    // pass has run, so it cannot know what merging or skipping would save.
    f.surfaces = (width - 1) * (height - 1) + boxFaceCount(settings, picture);
    f.height3D = w.width / picture.aspectRatio;
    if (width > 1)
        f.resolutionXY = w.width / static_cast<double>(width - 1);
    return f;
}

std::optional<MeshCounts> countMesh(const Picture& picture, const ReliefSettings& settings,
                                    PassObserver* observer)
{
    const ModelBuild build = buildModel(picture, settings, observer);
    if (build.cancelled)
        return std::nullopt;
    // Settings that make pieces rather than a mesh are a caller's mistake, not the user's.
    if (build.model->kind() != ModelKind::Mesh)
        throw LogicError("these settings make no mesh to count");
    const IndexedMesh& mesh = build.model->mesh();
    return MeshCounts{static_cast<std::int64_t>(mesh.triangleCount()),
                      static_cast<std::int64_t>(mesh.vertexCount()), build.model->errorReached()};
}

}  // namespace korvante
