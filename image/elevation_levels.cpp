/*
 * Maps each finite height linearly onto the levels from 0 to topDataLevel, and counts the levels
 * used for the picture's statistics.
 */
#include "image/elevation_levels.h"

namespace korvante {

ElevationLevels::ElevationLevels(const ElevationRange& range)
    : lowQuarter_(range.lowest() * 0.25),
      factor_(0.0),
      top_(static_cast<Sample>(range.noDataCells() > 0 ? kWordLevels - 2 : kWordLevels - 1))
{
    const double span = range.highest() * 0.25 - lowQuarter_;
    if (span > 0.0)
        factor_ = static_cast<double>(top_) / span;
}

void tallyLevels(const Sample* row, std::int32_t width, bool hasNoData, GrayTally& tally)
{
    std::uint8_t* seen = tally.seen.data();
    const Sample noData = hasNoData ? static_cast<Sample>(kWordLevels - 1) : Sample{0};
    for (std::int32_t x = 0; x < width; ++x)
        if (!hasNoData || row[x] != noData)
            seen[row[x]] = 1;
}

void finishElevationPicture(Picture& picture, const ElevationRange& range, const GrayTally& tally,
                            std::optional<double> cellSize, bool isGrid)
{
    applyGrayTally(tally, picture);
    picture.type = PictureType::Grayscale;
    picture.raster.setHasNoData(range.noDataCells() > 0);
    if (isGrid)
        picture.grid = ElevationGrid{range.lowest(), range.highest(), cellSize, range.noDataCells()};
}

}  // namespace korvante
