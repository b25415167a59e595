#pragma once
// How a writer of the watertight solid reports to the pass's observer: the
// solid has no rows of pieces, so its triangles written so far stand in for
// the picture's rows, and the observer may stop the writing between chunks.
#include <chrono>
#include <cstdint>

#include "relief/pass.h"
#include "relief/simplify/simplified_solid.h"
#include "relief/solid/watertight_solid.h"

namespace korvante {

class SolidProgress {
public:
    SolidProgress(const WatertightSolid& solid, PassObserver* observer);
    ~SolidProgress();  // tells the observer the pass ended, also on errors
    SolidProgress(const SolidProgress&) = delete;
    SolidProgress& operator=(const SolidProgress&) = delete;

    // done of total parts of the solid are written; false when the observer
    // stops.
    bool advance(std::uint64_t done, std::uint64_t total);

    // The result of a finished or stopped writing: the solid's triangles.
    PassResult result() const { return {static_cast<std::int64_t>(triangles_), cancelled_, std::nullopt}; }

private:
    PassObserver* observer_;
    std::uint64_t triangles_;
    RowProgress progress_;
    bool cancelled_ = false;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Builds the solid the settings ask for (see buildSolid) and hands it to
// write; a cancelled simplification is a cancelled pass, and the result
// carries the error the simplification reached.
template <typename Write>
PassResult writeBuiltSolid(const Picture& picture, const ReliefSettings& settings,
                           PassObserver* observer, Write&& write)
{
    const SolidBuild build = buildSolid(picture, settings, observer);
    if (build.cancelled)
        return {0, true, std::nullopt};
    PassResult result = write(*build.solid);
    if (simplifiesTop(settings))
        result.errorReached = build.errorReached;
    return result;
}

// Triangles per chunk that writers read, format and report at once.
inline constexpr std::size_t kSolidChunkTriangles = std::size_t{1} << 14;

}  // namespace korvante
