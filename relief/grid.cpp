/*
 * Builds the X, Y and Z lookup tables of a relief from the picture's size, levels and the
 * settings.
 */
#include "relief/grid.h"

#include "relief/mapping.h"

namespace korvante {

ReliefGrid makeReliefGrid(const Picture& picture, const ReliefSettings& settings)
{
    const std::int32_t width = picture.raster.width();
    const std::int32_t height = picture.raster.height();
    const double reliefWidth = settings.dimensions.width;

    ReliefGrid grid;
    // A non-positive size gives an empty table instead of a huge size_t.
    grid.x.resize(static_cast<std::size_t>(width > 0 ? width : 0));
    for (std::int32_t c = 0; c < width; ++c)
        grid.x[static_cast<std::size_t>(c)] = columnToX(c, width, reliefWidth);
    grid.y.resize(static_cast<std::size_t>(height > 0 ? height : 0));
    // Rows also take the relief width, with the aspect ratio, rather than a height of their own.
    for (std::int32_t r = 0; r < height; ++r)
        grid.y[static_cast<std::size_t>(r)] = rowToY(r, height, reliefWidth, picture.aspectRatio);
    // One Z per level, not per pixel: 256 entries for an 8-bit picture and 65,536 for a 16-bit
    // one, looked up by sample.
    grid.z.resize(static_cast<std::size_t>(picture.levelCount()));
    for (std::int32_t s = 0; s < picture.levelCount(); ++s)
        grid.z[static_cast<std::size_t>(s)] =
            sampleToZ(static_cast<Sample>(s), picture.minGray, picture.maxGray,
                      lowLevelsHigh(picture, settings), settings.dimensions.reliefDepth);
    return grid;
}

}  // namespace korvante
