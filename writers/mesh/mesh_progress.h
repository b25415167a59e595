#pragma once
// How a writer of a mesh reports to the pass's observer: a mesh has no rows
// of pieces, so its triangles written so far stand in for the picture's rows,
// and the observer may stop the writing between chunks.
#include <chrono>
#include <cstdint>

#include "relief/model.h"
#include "relief/pass.h"

namespace korvante {

class MeshWriteProgress {
public:
    // The triangles of model's mesh, told as model's rows and cells.
    MeshWriteProgress(const ReliefModel& model, PassObserver* observer);
    ~MeshWriteProgress();  // tells the observer the pass ended, also on errors
    MeshWriteProgress(const MeshWriteProgress&) = delete;
    MeshWriteProgress& operator=(const MeshWriteProgress&) = delete;

    // done of total parts of the mesh are written; false when the observer
    // stops.
    bool advance(std::uint64_t done, std::uint64_t total);

    // The result of a finished or stopped writing: the mesh's triangles.
    PassResult result() const { return {static_cast<std::int64_t>(triangles_), cancelled_, std::nullopt}; }

private:
    PassObserver* observer_;
    std::uint64_t triangles_;
    RowProgress progress_;
    bool cancelled_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Triangles per chunk that writers read, format and report at once.
inline constexpr std::size_t kMeshChunkTriangles = std::size_t{1} << 14;

}  // namespace korvante
