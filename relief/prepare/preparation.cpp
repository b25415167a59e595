#include "relief/prepare/preparation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "relief/errors.h"
#include "relief/prepare/deterrace.h"
#include "relief/prepare/height_field.h"
#include "relief/prepare/resample.h"
#include "relief/prepare/smooth.h"

namespace korvante {
namespace {

HeightField fieldOf(const Picture& picture, bool ignoreWhite)
{
    const HeightRaster& r = picture.raster;
    const LeftOut leftOut(r, ignoreWhite);
    HeightField f(r.width(), r.height());
    std::vector<Sample> widened(static_cast<std::size_t>(r.width()));
    for (std::int32_t y = 0; y < r.height(); ++y) {
        const Sample* row = r.row(y, widened.data());
        for (std::int32_t x = 0; x < r.width(); ++x)
            if (!leftOut(row[x]))
                f.at(x, y) = static_cast<float>(row[x]);
    }
    return f;
}

// Levels, gamma and inversion on the share t of the level range.
void applyTone(HeightField& f, const Preparation& p, double top)
{
    if (p.gamma == 1.0 && p.blackPoint == 0.0 && p.whitePoint == 1.0 && !p.invert)
        return;
    const double span = p.whitePoint - p.blackPoint;
    for (float& v : f.values) {
        if (!holdsHeight(v))
            continue;
        double t = std::clamp((v / top - p.blackPoint) / span, 0.0, 1.0);
        if (p.gamma != 1.0)
            t = std::pow(t, 1.0 / p.gamma);
        if (p.invert)
            t = 1.0 - t;
        v = static_cast<float>(t * top);
    }
}

// The value in the source's levels a prepared level came from, the tone
// undone: resampling, smoothing and de-terracing keep the source's values.
double sourceLevelOf(double level, double outTop, double inTop, const Preparation& p)
{
    double t = level / outTop;
    if (p.invert)
        t = 1.0 - t;
    if (p.gamma != 1.0)
        t = std::pow(t, p.gamma);
    return (p.blackPoint + t * (p.whitePoint - p.blackPoint)) * inTop;
}

// An elevation grid stays one after preparation, so that its heights keep
// standing the right way up and its true scale holds: the range its data
// levels now stand for, the distance between cell centres at the new
// number of columns, and the cells left without a height.
ElevationGrid gridOf(const Picture& prepared, const Picture& source, const Preparation& p,
                     double outTop, std::int64_t noDataCells)
{
    const ElevationGrid& g = *source.grid;
    const double inTop = source.levelCount() - 1;
    const double span = static_cast<double>(source.maxGray) - source.minGray;
    auto elevation = [&](Sample level) {
        const double v = sourceLevelOf(level, outTop, inTop, p);
        return span > 0.0 ? g.lowest + (v - source.minGray) / span * (g.highest - g.lowest)
                          : g.lowest;
    };
    ElevationGrid grid = g;
    const double a = elevation(prepared.minGray);
    const double b = elevation(prepared.maxGray);
    grid.lowest = std::min(a, b);
    grid.highest = std::max(a, b);
    if (g.cellSize && prepared.raster.width() > 1)
        grid.cellSize = *g.cellSize * (source.raster.width() - 1) / (prepared.raster.width() - 1);
    grid.noDataCells = noDataCells;
    return grid;
}

Picture pictureOf(const HeightField& f, const Picture& source, const Preparation& prep)
{
    const bool noData = std::any_of(f.values.begin(), f.values.end(),
                                    [](float v) { return !holdsHeight(v); });
    // Data keep to the levels below the top where the top marks no-data.
    const double inTop = source.levelCount() - 1;
    const double outTop = noData ? 65534.0 : 65535.0;
    Picture p;
    p.raster = HeightRaster(f.width, f.height, 0, 65536);
    p.raster.setHasNoData(noData);
    std::vector<std::uint8_t> seen(65536, 0);
    std::int32_t distinct = 0;
    std::int64_t noDataCells = 0;
    for (std::int32_t y = 0; y < f.height; ++y) {
        Sample* row = p.raster.rowOf<Sample>(y);
        for (std::int32_t x = 0; x < f.width; ++x) {
            const float v = f.at(x, y);
            if (!holdsHeight(v)) {
                row[x] = 65535;
                ++noDataCells;
                continue;
            }
            // Rounded half up; the value is never negative.
            const auto s = static_cast<Sample>(std::clamp(v / inTop, 0.0, 1.0) * outTop + 0.5);
            row[x] = s;
            seen[s] = 1;
        }
    }
    for (std::size_t s = 0; s < seen.size(); ++s) {
        if (!seen[s])
            continue;
        const auto level = static_cast<Sample>(s);
        p.minGray = std::min(p.minGray, level);
        p.maxGray = std::max(p.maxGray, level);
        ++distinct;
    }
    if (distinct == 0)
        throw ImageError(ProblemId::PreparedPictureEmpty, source.fileName);
    p.grayLevelCount = distinct;
    p.type = source.type;
    p.fileName = source.fileName;
    // The model keeps its outline: resampling changes how finely the same
    // area is sampled, not the area.
    p.aspectRatio = source.aspectRatio;
    if (source.grid)
        p.grid = gridOf(p, source, prep, outTop, noDataCells);
    return p;
}

}  // namespace

PixelSize preparedSize(std::int32_t width, std::int32_t height, const Preparation& p,
                       double modelWidth)
{
    // At least two pixels a side; a size past the limits is refused later
    // rather than quietly cut.
    auto bounded = [](double v) {
        return static_cast<std::int32_t>(std::clamp(std::round(v), 2.0, 2147483647.0));
    };
    if (p.pitch > 0.0) {
        // Pixel centres are the vertices: n pixels span n - 1 pitches, over
        // the model's width and its height, width x height / width.
        const double modelHeight = modelWidth * height / width;
        return {bounded(modelWidth / p.pitch + 1.0), bounded(modelHeight / p.pitch + 1.0)};
    }
    if (p.maxSide > 0) {
        const double scale = static_cast<double>(p.maxSide) / std::max(width, height);
        return {bounded(width * scale), bounded(height * scale)};
    }
    return {width, height};
}

bool preparedSizeFits(PixelSize size)
{
    return size.width <= kMaxSideMax && size.height <= kMaxSideMax &&
           std::int64_t{size.width} * size.height <= (std::int64_t{1} << 30);
}

Picture preparePicture(const Picture& picture, const Preparation& p, double modelWidth,
                       bool ignoreWhite)
{
    if (!p.any() || picture.raster.empty())
        return picture;
    const PixelSize size =
        preparedSize(picture.raster.width(), picture.raster.height(), p, modelWidth);
    if (!preparedSizeFits(size))
        throw ImageError(Problem(ProblemId::PreparedPictureTooLarge, size.width, size.height),
                         picture.fileName);
    HeightField f = resampled(fieldOf(picture, ignoreWhite), size.width, size.height);
    f = smoothed(f, p.smoothSigma);
    if (p.deterrace)
        f = deterraced(f);
    applyTone(f, p, picture.levelCount() - 1);
    return pictureOf(f, picture, p);
}

}  // namespace korvante
