#include "relief/prepare/preparation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "relief/errors.h"
#include "relief/prepare/deterrace.h"
#include "relief/prepare/height_field.h"
#include "relief/prepare/resample.h"
#include "relief/prepare/rows.h"
#include "relief/prepare/smooth.h"

namespace korvante {
namespace {

// Whether some cell of the raster is left out.
bool anyLeftOut(const HeightRaster& r, bool ignoreWhite)
{
    const LeftOut leftOut(r, ignoreWhite);
    if (!leftOut.any())
        return false;
    return r.visit([&](const auto* first) {
        const std::size_t n = static_cast<std::size_t>(r.width()) * static_cast<std::size_t>(r.height());
        for (std::size_t i = 0; i < n; ++i)
            if (leftOut(first[i]))
                return true;
        return false;
    });
}

// A band's own chain of the steps that go row by row: the picture's rows,
// resampled, then smoothed.
class Chain {
public:
    Chain(const Picture& picture, bool ignoreWhite, const Preparation& p, PixelSize size, bool holes)
    {
        steps_.push_back(std::make_unique<RasterRows>(picture.raster, ignoreWhite));
        if (size.width != picture.raster.width() || size.height != picture.raster.height())
            steps_.push_back(std::make_unique<ResampledRows>(*steps_.back(), size.width, size.height, holes));
        if (p.smoothSigma > 0.0)
            steps_.push_back(std::make_unique<SmoothedRows>(*steps_.back(), p.smoothSigma, holes));
    }
    const float* row(std::int32_t y) { return steps_.back()->row(y); }

private:
    std::vector<std::unique_ptr<RowSource>> steps_;
};

// Heights to samples of 65,536 levels after levels, gamma and inversion on
// the share of the input's level range, noting each level given.
class Quantizer {
public:
    Quantizer(const Preparation& p, double inTop, bool noData)
        : p_(p), top_(inTop), outTop_(noData ? 65534.0 : 65535.0), noData_(noData),
          tone_(p.gamma != 1.0 || p.blackPoint != 0.0 || p.whitePoint != 1.0 || p.invert)
    {
    }

    void operator()(const float* in, Sample* out, std::int32_t count, std::uint8_t* seen)
    {
        if (!noData_ && !tone_) {
            // sample() split over loops the compiler makes vector code of:
            // it does so for a clamp only where the clamp ends the loop.
            share_.resize(static_cast<std::size_t>(count));
            double* share = share_.data();
            const double top = top_, outTop = outTop_;
            for (std::int32_t x = 0; x < count; ++x) {
                double t = in[x] / top;
                t = t < 0.0 ? 0.0 : t;
                share[x] = 1.0 < t ? 1.0 : t;
            }
            for (std::int32_t x = 0; x < count; ++x)
                out[x] = static_cast<Sample>(static_cast<std::int32_t>(share[x] * outTop + 0.5));
            for (std::int32_t x = 0; x < count; ++x)
                seen[out[x]] = 1;
            return;
        }
        for (std::int32_t x = 0; x < count; ++x) {
            const float v = in[x];
            if (!holdsHeight(v)) {
                out[x] = 65535;
                continue;
            }
            const Sample s = sample(tone_ ? toned(v) : v);
            out[x] = s;
            seen[s] = 1;
        }
    }

private:
    float toned(float v) const
    {
        const double span = p_.whitePoint - p_.blackPoint;
        double t = std::clamp((v / top_ - p_.blackPoint) / span, 0.0, 1.0);
        if (p_.gamma != 1.0)
            t = std::pow(t, 1.0 / p_.gamma);
        if (p_.invert)
            t = 1.0 - t;
        return static_cast<float>(t * top_);
    }
    // Rounded half up; the value is never negative. Data keep to the levels
    // below the top where the top marks no-data.
    Sample sample(float v) const
    {
        return static_cast<Sample>(std::clamp(v / top_, 0.0, 1.0) * outTop_ + 0.5);
    }

    const Preparation& p_;
    double top_, outTop_;
    bool noData_, tone_;
    std::vector<double> share_;
};

using Seen = std::vector<std::uint8_t>;  // by level: whether a sample takes it

// The prepared picture around raster, with the figures a load would find.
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

std::int64_t noDataCellsOf(const HeightRaster& raster)
{
    if (!raster.hasNoData())
        return 0;
    std::int64_t count = 0;
    for (std::int32_t y = 0; y < raster.height(); ++y)
        count += std::count(raster.rowOf<Sample>(y), raster.rowOf<Sample>(y) + raster.width(),
                            raster.topLevel());
    return count;
}

// An elevation grid stays one after preparation, so that its heights keep
// standing the right way up and its true scale holds: the range its data
// levels now stand for, the distance between cell centres at the new
// number of columns, and the cells left without a height.
ElevationGrid gridOf(const Picture& prepared, const Picture& source, const Preparation& p)
{
    const ElevationGrid& g = *source.grid;
    const double inTop = source.levelCount() - 1;
    const double outTop = prepared.raster.hasNoData() ? 65534.0 : 65535.0;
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
    grid.noDataCells = noDataCellsOf(prepared.raster);
    return grid;
}

Picture pictureOf(HeightRaster raster, const std::vector<Seen>& seen, const Picture& source,
                  const Preparation& preparation)
{
    Picture p;
    std::int32_t distinct = 0;
    for (std::size_t s = 0; s < 65536; ++s) {
        if (std::none_of(seen.begin(), seen.end(), [s](const Seen& band) { return band[s] != 0; }))
            continue;
        const auto level = static_cast<Sample>(s);
        p.minGray = std::min(p.minGray, level);
        p.maxGray = std::max(p.maxGray, level);
        ++distinct;
    }
    if (distinct == 0)
        throw ImageError(ProblemId::PreparedPictureEmpty, source.fileName);
    p.raster = std::move(raster);
    p.grayLevelCount = distinct;
    p.type = source.type;
    p.fileName = source.fileName;
    // The model keeps its outline: resampling changes how finely the same
    // area is sampled, not the area.
    p.aspectRatio = source.aspectRatio;
    if (source.grid)
        p.grid = gridOf(p, source, preparation);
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
                       bool ignoreWhite, int threads)
{
    if (!p.any() || picture.raster.empty())
        return picture;
    const PixelSize size =
        preparedSize(picture.raster.width(), picture.raster.height(), p, modelWidth);
    if (!preparedSizeFits(size))
        throw ImageError(Problem(ProblemId::PreparedPictureTooLarge, size.width, size.height),
                         picture.fileName);
    const bool holes = anyLeftOut(picture.raster, ignoreWhite);
    const bool resample = size.width != picture.raster.width() || size.height != picture.raster.height();
    const double inTop = picture.levelCount() - 1;
    const int bands = bandCount(size.height, threads);
    std::vector<Seen> seen(static_cast<std::size_t>(bands), Seen(65536, 0));

    // Every step keeps the cells without a height where they are, but for
    // resampling, which may close or open some: only then, and for
    // de-terracing, which needs the whole field, are the heights kept until
    // all are known.
    if (!p.deterrace && !(holes && resample)) {
        HeightRaster out(size.width, size.height, 0, 65536);
        out.setHasNoData(holes);
        forBands(size.height, threads, [&](int band, std::int32_t first, std::int32_t end) {
            Quantizer quantize(p, inTop, holes);
            Chain chain(picture, ignoreWhite, p, size, holes);
            std::uint8_t* bandSeen = seen[static_cast<std::size_t>(band)].data();
            for (std::int32_t y = first; y < end; ++y)
                quantize(chain.row(y), out.rowOf<Sample>(y), size.width, bandSeen);
        });
        return pictureOf(std::move(out), seen, picture, p);
    }

    HeightField f;
    if (p.deterrace && !resample && !(p.smoothSigma > 0.0)) {
        f = deterraced(picture.raster, ignoreWhite, threads);
    } else {
        f = HeightField(size.width, size.height);
        forBands(size.height, threads, [&](int, std::int32_t first, std::int32_t end) {
            Chain chain(picture, ignoreWhite, p, size, holes);
            for (std::int32_t y = first; y < end; ++y) {
                const float* row = chain.row(y);
                std::copy(row, row + size.width, f.row(y));
            }
        });
        if (p.deterrace)
            f = deterraced(f, threads);
    }
    const bool noData = std::any_of(f.values.begin(), f.values.end(),
                                    [](float v) { return !holdsHeight(v); });
    HeightRaster out(size.width, size.height, 0, 65536);
    out.setHasNoData(noData);
    forBands(size.height, threads, [&](int band, std::int32_t first, std::int32_t end) {
        Quantizer quantize(p, inTop, noData);
        std::uint8_t* bandSeen = seen[static_cast<std::size_t>(band)].data();
        for (std::int32_t y = first; y < end; ++y)
            quantize(f.row(y), out.rowOf<Sample>(y), size.width, bandSeen);
    });
    return pictureOf(std::move(out), seen, picture, p);
}

}  // namespace korvante
