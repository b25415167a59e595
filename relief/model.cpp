/*
 * Decides what a picture and its settings make, and holds the result. buildModel normalises the
 * settings, then takes the first case that fits: a simplified lithophane, a full lithophane,
 * streamed pieces, or a watertight solid. A ReliefModel either owns a mesh or, when mesh_ is null,
 * runs the relief pass on demand. Calling an accessor meant for the other kind throws LogicError.
 * The picture is held only by pointer, so it must outlive the model.
 */
#include "relief/model.h"

#include "relief/errors.h"
#include "relief/lithophane/lithophane_mesh.h"
#include "relief/lithophane/simplified_lithophane.h"
#include "relief/settings_rules.h"
#include "relief/simplify/simplified_solid.h"
#include "relief/solid/watertight_solid.h"

namespace korvante {

ModelKind modelKindOf(const ReliefSettings& settings)
{
    // A lithophane is always a mesh, whatever watertight says; any other shape is a mesh only when
    // watertight is set.
    return settings.shape == ModelShape::Lithophane || settings.watertight ? ModelKind::Mesh
                                                                          : ModelKind::Pieces;
}

ReliefModel::ReliefModel(const Picture& picture, const ReliefSettings& settings)
    : picture_(&picture), settings_(settings)
{
}

ReliefModel::ReliefModel(const Picture& picture, const ReliefSettings& settings,
                         std::unique_ptr<IndexedMesh> mesh, std::optional<double> errorReached)
    : picture_(&picture), settings_(settings), mesh_(std::move(mesh)), errorReached_(errorReached)
{
    // Without this check, a model built as a mesh would have kind() report Pieces.
    if (!mesh_)
        throw LogicError("a mesh model needs its mesh");
}

ReliefModel::ReliefModel(ReliefModel&&) noexcept = default;
ReliefModel& ReliefModel::operator=(ReliefModel&&) noexcept = default;
ReliefModel::~ReliefModel() = default;

ReliefModel ReliefModel::pieces(const Picture& picture, const ReliefSettings& settings)
{
    return ReliefModel(picture, settings);
}

PassResult ReliefModel::streamPieces(QuadConsumer& consumer, PassObserver* observer) const
{
    if (mesh_)
        throw LogicError("a mesh model has no pieces to stream");
    return computeSurfaces(*picture_, settings_, consumer, observer);
}

std::optional<std::int64_t> ReliefModel::piecesBeforePass() const
{
    // An advance count needs every cell to go out on its own. Left-out samples drop cells and
    // merging joins them, so either one makes the count depend on the pass itself.
    if (mesh_ || LeftOut(picture_->raster, settings_.ignoreWhite).any() || settings_.mergeFlatRuns)
        return std::nullopt;
    const std::int64_t w = picture_->raster.width();
    const std::int64_t h = picture_->raster.height();
    // Example: a 100 x 50 picture gives 99 * 49 = 4851 cells plus the box faces; a picture one
    // pixel wide or high gives only the box faces.
    return (w > 1 && h > 1 ? (w - 1) * (h - 1) : 0) + boxFaceCount(settings_, *picture_);
}

const IndexedMesh& ReliefModel::mesh() const
{
    if (!mesh_)
        throw LogicError("a model of pieces has no mesh");
    return *mesh_;
}

const WatertightSolid* ReliefModel::solid() const
{
    // Null for a pieces model and for any mesh whose type is not WatertightSolid.
    return dynamic_cast<const WatertightSolid*>(mesh_.get());
}

std::int64_t ReliefModel::progressRows() const { return picture_->raster.height() - 1; }

// A mesh model reports its progress in the pass's cells too, although no pass runs for it.
std::int64_t ReliefModel::progressCells() const
{
    return progressRows() * (picture_->raster.width() - 1);
}

ModelBuild buildModel(const Picture& picture, const ReliefSettings& chosen, PassObserver* observer)
{
    const ReliefSettings settings = normaliseSettings(chosen).settings;
    // maxError is tested as a truth value, so when it is zero or absent the full-grid lithophane
    // below is built instead.
    if (settings.shape == ModelShape::Lithophane && settings.lithophane.maxError) {
        SimplifiedLithophane build = buildSimplifiedLithophane(picture, settings, observer);
        if (build.cancelled)
            return {std::nullopt, true};
        return {ReliefModel(picture, settings, std::move(build.mesh), build.errorReached), false};
    }
    if (settings.shape == ModelShape::Lithophane)
        return {ReliefModel(picture, settings, std::make_unique<LithophaneMesh>(picture, settings),
                            std::nullopt),
                false};
    if (modelKindOf(settings) == ModelKind::Pieces)
        return {ReliefModel::pieces(picture, settings), false};
    SolidBuild build = buildSolid(picture, settings, observer);
    if (build.cancelled)
        return {std::nullopt, true};
    std::optional<double> error;
    // The solid's errorReached is passed on only when the top is simplified; otherwise the model
    // reports none.
    if (simplifiesTop(settings))
        error = build.errorReached;
    return {ReliefModel(picture, settings, std::move(build.solid), error), false};
}

}  // namespace korvante
