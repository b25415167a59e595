#pragma once
// The one model a save, the preview, the figures and the background count
// share: what the picture and the settings make, built once by buildModel.
// It is either the stream of pieces of the relief pass (IGES and STL write
// them as they come, so memory stays flat) or an indexed triangle mesh (the
// watertight solid, full or simplified, and the shapes that come next).
// Writers take a model and never read a setting to decide what to build.
#include <cstdint>
#include <memory>
#include <optional>

#include "relief/gray_raster.h"
#include "relief/indexed_mesh.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"

namespace korvante {

class WatertightSolid;

enum class ModelKind : std::uint8_t { Pieces = 1, Mesh = 2 };

// The kinds a format holds, as a set.
using ModelKinds = std::uint8_t;
constexpr ModelKinds kinds(ModelKind kind) { return static_cast<ModelKinds>(kind); }
constexpr ModelKinds operator|(ModelKind a, ModelKind b) { return kinds(a) | kinds(b); }
constexpr bool holds(ModelKinds set, ModelKind kind) { return (set & kinds(kind)) != 0; }

// What the settings make, known without any work on the picture.
ModelKind modelKindOf(const ReliefSettings& settings);

class ReliefModel {
public:
    // The relief pass's pieces; nothing is computed before they are streamed.
    static ReliefModel pieces(const Picture& picture, const ReliefSettings& settings);
    // A mesh made from the picture; errorReached is set for a top that
    // approximates the heights.
    ReliefModel(const Picture& picture, const ReliefSettings& settings,
                std::unique_ptr<IndexedMesh> mesh, std::optional<double> errorReached);
    ReliefModel(ReliefModel&&) noexcept;
    ReliefModel& operator=(ReliefModel&&) noexcept;
    ~ReliefModel();

    ModelKind kind() const { return mesh_ ? ModelKind::Mesh : ModelKind::Pieces; }
    const Picture& picture() const { return *picture_; }
    // The normalised settings the model was made with.
    const ReliefSettings& settings() const { return settings_; }

    // Pieces: runs the pass into consumer, observed and stoppable by observer.
    PassResult streamPieces(QuadConsumer& consumer, PassObserver* observer) const;
    // Pieces: their count when it is known before the pass (neither white
    // left out nor runs merged); none otherwise.
    std::optional<std::int64_t> piecesBeforePass() const;

    // Mesh: the triangles.
    const IndexedMesh& mesh() const;
    // Mesh: the watertight solid itself when the mesh is one, for those that
    // draw its grid top from the pass's pieces; null otherwise.
    const WatertightSolid* solid() const;
    // The largest distance of a pixel centre from a simplified top.
    std::optional<double> errorReached() const { return errorReached_; }

    // Progress of a mesh's writing is told in the pass's rows and cells of
    // this picture, so a dialog shows every model alike.
    std::int64_t progressRows() const;
    std::int64_t progressCells() const;

private:
    ReliefModel(const Picture& picture, const ReliefSettings& settings);

    const Picture* picture_;
    ReliefSettings settings_;
    std::unique_ptr<IndexedMesh> mesh_;
    std::optional<double> errorReached_;
};

struct ModelBuild {
    std::optional<ReliefModel> model;  // none when cancelled
    bool cancelled = false;
};

// Builds the model of picture under settings (normalised here again, so any
// settings give the model the rules make of them). Work that takes long (the
// simplification) reports to observer and stops when it says so. Throws
// Error when the settings give no model (see SolidRegion) and
// FormatLimitError for a triangle budget that cannot be met.
ModelBuild buildModel(const Picture& picture, const ReliefSettings& settings,
                      PassObserver* observer = nullptr);

}  // namespace korvante
