#include "relief/lithophane/simplified_lithophane.h"

#include <algorithm>
#include <limits>

#include "relief/errors.h"
#include "relief/lithophane/plate_border.h"
#include "relief/lithophane/thickness_field.h"
#include "relief/simplify/simplified_top.h"

namespace korvante {

namespace {

// The mesher holds some 75 bytes a triangle for each tile in flight: with a
// tile per thread a grainy picture of 3000 x 2000 took over 500 MB, with
// tiles of 512 pixels a side under 250 MB, for no more triangles (their
// seams cost a few points, the greedy insertion in smaller pieces saves as
// many).
constexpr std::int32_t kFlatTile = 512;

}  // namespace

SimplifiedLithophaneMesh::SimplifiedLithophaneMesh(Plate plate, std::vector<std::uint32_t> pixels,
                                                   std::vector<MeshTriangle> surface)
    : plate_(std::move(plate)), pixels_(std::move(pixels)), surface_(std::move(surface))
{
    for (double s : plate_.columnS)
        columns_.push_back(plate_.shape.station(s));
    const auto width = static_cast<std::uint32_t>(plate_.width);
    const auto gridPixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(plate_.height);
    // The border numbers the grid's pixels; they become the kept ones' places.
    const auto place = [this](std::uint32_t pixel) {
        const auto it = std::lower_bound(pixels_.begin(), pixels_.end(), pixel);
        if (it == pixels_.end() || *it != pixel)
            throw LogicError("the simplified lithophane lost a pixel of its edge");
        return static_cast<std::uint32_t>(it - pixels_.begin());
    };
    if (plate_.wraps) {
        // The seam's cells, split as the full grid splits them.
        const std::uint32_t last = width - 1;
        for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(plate_.height); ++r) {
            const std::uint32_t a = place(r * width + last);
            const std::uint32_t b = place(r * width);
            const std::uint32_t c = place((r + 1) * width);
            const std::uint32_t d = place((r + 1) * width + last);
            closing_.push_back({a, d, c});
            closing_.push_back({a, c, b});
        }
    }
    const PlateBorder border = buildPlateBorder(plate_, static_cast<std::uint32_t>(gridPixels));
    borderPoints_ = border.points;
    const auto kept = static_cast<std::uint32_t>(pixels_.size());
    const auto renumber = [&](std::uint32_t id) {
        return id < gridPixels ? place(id) : static_cast<std::uint32_t>(id - gridPixels + kept);
    };
    for (const MeshTriangle& t : border.triangles)
        closing_.push_back({renumber(t.a), renumber(t.b), renumber(t.c)});
}

Point3D SimplifiedLithophaneMesh::point(std::uint64_t index) const
{
    if (index >= pixels_.size())
        return borderPoints_[static_cast<std::size_t>(index - pixels_.size())];
    const std::uint32_t pixel = pixels_[static_cast<std::size_t>(index)];
    const auto width = static_cast<std::uint32_t>(plate_.width);
    const auto r = static_cast<std::int32_t>(pixel / width);
    const auto c = static_cast<std::int32_t>(pixel % width);
    return PlateShape::at(columns_[static_cast<std::size_t>(c)], plate_.shape.up(),
                          plate_.rowT[static_cast<std::size_t>(r)], plate_.thickness(r, c));
}

void SimplifiedLithophaneMesh::triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t k = first + i;
        out[i] = k < surface_.size() ? surface_[static_cast<std::size_t>(k)]
                                     : closing_[static_cast<std::size_t>(k - surface_.size())];
    }
}

SimplifiedLithophane buildSimplifiedLithophane(const Picture& picture, const ReliefSettings& settings,
                                               PassObserver* observer)
{
    Plate plate(picture, settings);
    const auto w = static_cast<std::uint64_t>(plate.width);
    const auto h = static_cast<std::uint64_t>(plate.height);
    // As for the full grid: the border numbers its own vertices after the
    // grid's pixels.
    if (w * h + 8 * (w + h) > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(Problem(ProblemId::SolidTooManyVertices, w * h + 8 * (w + h)));

    const double maxError = settings.lithophane.maxError.value_or(0.0);
    SimplifiedTop top;
    double rounding = 0.0;
    {
        const ThicknessField field = thicknessField(plate);
        rounding = field.rounding;
        SimplifyLimits limits;
        // A resampled field's samples each lie up to half a step off the
        // plate's thickness, and so do the corners the surface is written
        // with: a whole step comes off the bound.
        limits.maxError = std::max(0.0, maxError - 2.0 * field.rounding);
        limits.keepBorder = true;
        // On an arc or a cylinder a flat triangle across several columns is
        // a chord of the curve. It lies inside the true surface by up to the
        // sagitta rho (1 - cos(theta / 2)), which a span could be held to;
        // but where its corners stand at different thicknesses it also
        // leans, so the normal through a pixel centre meets it to one side
        // of the plate point it stands for, and on a steep slope across the
        // columns that costs far more than the sagitta (on a ramp from black
        // to white over two columns of a 40 mm cylinder seen from inside, a
        // span within a quarter of E in sagitta still put pixels 2 E off).
        // A tile's edge at every column line keeps every pixel centre on a
        // line of the curve itself, along which the surface runs straight in
        // t: the mesher's bound is then the bound along the normal.
        if (plate.shape.radius() > 0.0)
            limits.maxColumnSpan = 1;
        else
            limits.tileSize = kFlatTile;
        top = simplifyHeightField(field.raster(), nullptr, field.perStep, limits, observer);
    }
    if (top.cancelled)
        return {nullptr, 0.0, true};
    const double error = top.errorReached + 2.0 * rounding;
    auto mesh = std::make_unique<SimplifiedLithophaneMesh>(std::move(plate), std::move(top.vertexPixels),
                                                           std::move(top.triangles));
    return {std::move(mesh), error, false};
}

}  // namespace korvante
