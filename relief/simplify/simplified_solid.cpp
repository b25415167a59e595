#include "relief/simplify/simplified_solid.h"

#include <string>
#include <vector>

#include "relief/errors.h"
#include "relief/simplify/simplified_top.h"

namespace korvante {

namespace {

class SimplifiedSolidTop : public SolidTop {
public:
    explicit SimplifiedSolidTop(SimplifiedTop top) : top_(std::move(top)) {}
    std::uint64_t triangleCount() const override { return top_.triangles.size(); }
    void triangles(std::uint64_t first, std::size_t count, PixelTriangle* out) const override
    {
        const auto& pixels = top_.vertexPixels;
        for (std::size_t k = 0; k < count; ++k) {
            const MeshTriangle& t = top_.triangles[first + k];
            out[k] = {pixels[t.a], pixels[t.b], pixels[t.c]};
        }
    }
    void markPixels(RankBits& pixels) const override
    {
        for (std::uint32_t p : top_.vertexPixels)
            pixels.set(p);
    }

private:
    SimplifiedTop top_;
};

// No triangles, only the edge pixels a top will keep: the walls, ring and
// bottom of a solid are counted with it before its top exists.
class EdgeOnlyTop : public SolidTop {
public:
    explicit EdgeOnlyTop(std::vector<std::uint32_t> pixels) : pixels_(std::move(pixels)) {}
    std::uint64_t triangleCount() const override { return 0; }
    void triangles(std::uint64_t, std::size_t, PixelTriangle*) const override {}
    void markPixels(RankBits& pixels) const override
    {
        for (std::uint32_t p : pixels_)
            pixels.set(p);
    }

private:
    std::vector<std::uint32_t> pixels_;
};

// The settings of the region: merging never applies to a solid's edges.
ReliefSettings solidSettings(ReliefSettings settings)
{
    settings.watertight = true;
    settings.mergeFlatRuns = false;
    return settings;
}

}  // namespace

bool simplifiesTop(const ReliefSettings& settings)
{
    return settings.simplify || settings.mergeFlatRuns;
}

SolidBuild buildSolid(const Picture& picture, const ReliefSettings& settings,
                      PassObserver* observer)
{
    const ReliefSettings solid = solidSettings(settings);
    if (!simplifiesTop(settings))
        return {std::make_unique<WatertightSolid>(picture, solid), 0.0, false};

    auto region = std::make_unique<SolidRegion>(picture, solid);
    const std::int32_t width = region->width();
    const std::int32_t height = region->height();
    std::vector<std::uint8_t> present(static_cast<std::size_t>(width - 1) *
                                      static_cast<std::size_t>(height - 1));
    for (std::size_t i = 0; i < present.size(); ++i)
        present[i] = region->cells().test(i) ? 1 : 0;

    SimplifyLimits limits;
    limits.maxError = settings.simplify ? settings.maxError : 0.0;
    if (settings.simplify && settings.maxTriangles > 0)
        limits.maxTriangles = settings.maxTriangles;  // one tile, as the final top has
    if (region->hasRing()) {
        const auto ringZ = static_cast<float>(region->ringLevel());
        // Heights are affine in gray between the picture's own grays only.
        for (int g = picture.minGray; g <= picture.maxGray; ++g)
            if (static_cast<float>(region->grid().z[static_cast<std::size_t>(g)]) == ringZ)
                limits.borderLevelGray = g;
    }
    const double zPerGray = zPerGrayStep(picture, solid);
    if (settings.simplify && settings.maxTriangles > 0) {
        // Walls, ring and bottom depend on the region and on which edge
        // pixels the top keeps, and those are fixed before the top is meshed:
        // the budget left for the top is what a solid with that edge alone
        // has beside its top.
        const WatertightSolid edgeOnly(
            std::make_unique<SolidRegion>(picture, solid),
            std::make_unique<EdgeOnlyTop>(keptEdgePixels(picture.raster, &present, zPerGray, limits)));
        const std::uint64_t besideTop = edgeOnly.triangleCount();
        if (settings.maxTriangles <= besideTop)
            throw FormatLimitError(
                Problem(ProblemId::SimplifyBudgetTakenByFrame, besideTop, settings.maxTriangles));
        limits.maxTriangles = settings.maxTriangles - besideTop;
    }

    SimplifiedTop top = simplifyHeightField(picture.raster, &present, zPerGray, limits, observer);
    if (top.cancelled)
        return {nullptr, 0.0, true};
    present = {};
    const double error = top.errorReached;
    auto solidMesh = std::make_unique<WatertightSolid>(
        std::move(region), std::make_unique<SimplifiedSolidTop>(std::move(top)));
    if (settings.simplify && settings.maxTriangles > 0 &&
        solidMesh->triangleCount() > settings.maxTriangles)
        throw FormatLimitError(Problem(ProblemId::SimplifyBudgetTooSmall, solidMesh->triangleCount(),
                                       settings.maxTriangles));
    return {std::move(solidMesh), error, false};
}

}  // namespace korvante
