#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "relief/errors.h"
#include "relief/pass.h"
#include "relief/simplify/pixel_set.h"
#include "relief/simplify/simplified_top.h"
#include "relief/simplify/tile_mesher.h"

namespace korvante {

namespace {

using simplify::LatticePoint;

// Which cells are present, with everything beyond the picture absent.
class CellMap {
public:
    CellMap(const std::uint8_t* present, std::int32_t width, std::int32_t height)
        : present_(present), cols_(width - 1), rows_(height - 1)
    {
    }

    bool at(std::int32_t c, std::int32_t r) const
    {
        if (c < 0 || r < 0 || c >= cols_ || r >= rows_)
            return false;
        return !present_ || present_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
                                     static_cast<std::size_t>(c)] != 0;
    }

    // A pixel centre on the edge of the present cells: some of its four cells
    // are present and some are not.
    bool onEdge(std::int32_t x, std::int32_t y) const
    {
        const int n = int{at(x - 1, y - 1)} + int{at(x, y - 1)} + int{at(x - 1, y)} + int{at(x, y)};
        return n > 0 && n < 4;
    }

    bool masked() const { return present_ != nullptr; }

private:
    const std::uint8_t* present_;
    std::int32_t cols_;
    std::int32_t rows_;
};

// Keeps the points of a straight run of pixel heights (first and last fixed)
// that linear interpolation needs to stay within threshold: split at the
// worst point until none is off by more.
// worst grows to the largest error left.
void simplifyLine(const std::uint8_t* gray, std::ptrdiff_t step, std::int32_t first,
                  std::int32_t last, double threshold, std::vector<std::int32_t>& keep,
                  double& worst)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> todo{{first, last}};
    while (!todo.empty()) {
        const auto [i, j] = todo.back();
        todo.pop_back();
        if (j - i < 2)
            continue;
        const std::int64_t gi = gray[i * step], gj = gray[j * step];
        const std::int64_t length = j - i;
        std::int64_t best = 0;
        std::int32_t at = -1;
        for (std::int32_t k = i + 1; k < j; ++k) {
            const std::int64_t off =
                std::llabs(length * gray[k * step] - ((j - k) * gi + (k - i) * gj));
            if (off > best) {
                best = off;
                at = k;
            }
        }
        const double error = static_cast<double>(best) / static_cast<double>(length);
        if (at >= 0 && error > threshold) {
            keep.push_back(at);
            todo.push_back({i, at});
            todo.push_back({at, j});
        } else {
            worst = std::max(worst, error);
        }
    }
}

// The points along one tile seam (a column or a row of pixel centres) that
// both tiles beside it must have: the edge points of the present cells, the
// crossings with the other seams, and what the heights along it need.
// Triangles on both sides then share the seam's edges, so no crack opens.
std::vector<std::int32_t> seamPoints(const GrayRaster& gray, const CellMap& cells, bool vertical,
                                     std::int32_t at, const std::vector<std::int32_t>& crossings,
                                     double threshold, double& worst)
{
    const std::int32_t length = vertical ? gray.height() : gray.width();
    std::vector<std::int32_t> fixed = crossings;
    for (std::int32_t i = 0; i < length; ++i)
        if (vertical ? cells.onEdge(at, i) : cells.onEdge(i, at))
            fixed.push_back(i);
    std::sort(fixed.begin(), fixed.end());
    fixed.erase(std::unique(fixed.begin(), fixed.end()), fixed.end());

    const std::uint8_t* base = vertical ? gray.row(0) + at : gray.row(at);
    const std::ptrdiff_t step = vertical ? gray.width() : 1;
    std::vector<std::int32_t> points = fixed;
    for (std::size_t k = 0; k + 1 < fixed.size(); ++k) {
        const std::int32_t i = fixed[k];
        const bool inside = vertical ? cells.at(at - 1, i) && cells.at(at, i)
                                     : cells.at(i, at - 1) && cells.at(i, at);
        if (inside)
            simplifyLine(base, step, i, fixed[k + 1], threshold, points, worst);
    }
    return points;
}

std::vector<std::int32_t> splits(std::int32_t cells, std::int32_t parts)
{
    std::vector<std::int32_t> s;
    for (std::int32_t i = 0; i <= parts; ++i)
        s.push_back(static_cast<std::int32_t>(static_cast<std::int64_t>(cells) * i / parts));
    return s;
}

int threadCount(const SimplifyLimits& limits)
{
    if (limits.threads > 0)
        return limits.threads;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

// Tiles per side: one tile for a budget (it is spent where the error is
// largest over the whole picture) and for small pictures; otherwise one tile
// per thread, cut across the longer side. Every seam costs triangles (no
// triangle may cross it), so there are no more tiles than threads.
std::pair<std::int32_t, std::int32_t> tileGrid(std::int32_t cols, std::int32_t rows,
                                               const SimplifyLimits& limits, int threads)
{
    if (limits.maxTriangles != 0)
        return {1, 1};
    if (limits.tileSize > 0)
        return {std::max(1, (cols + limits.tileSize - 1) / limits.tileSize),
                std::max(1, (rows + limits.tileSize - 1) / limits.tileSize)};
    const double cells = static_cast<double>(cols) * rows;
    if (threads <= 1 || cells < 512.0 * 512.0)
        return {1, 1};
    auto nx = static_cast<std::int32_t>(std::lround(std::sqrt(threads * double(cols) / rows)));
    nx = std::clamp(nx, 1, threads);
    const std::int32_t ny = std::max(1, threads / nx);
    return {nx, ny};
}

}  // namespace

SimplifiedTop simplifyHeightField(const GrayRaster& gray,
                                  const std::vector<std::uint8_t>* presentCells,
                                  double zPerGray, const SimplifyLimits& limits,
                                  PassObserver* observer)
{
    SimplifiedTop top;
    const std::int32_t W = gray.width(), H = gray.height();
    if (W < 2 || H < 2)
        return top;
    if (static_cast<std::uint64_t>(W) * static_cast<std::uint64_t>(H) >
        std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError("the picture has too many pixels to simplify");
    const std::size_t cellCount = static_cast<std::size_t>(W - 1) * static_cast<std::size_t>(H - 1);
    if (presentCells && presentCells->size() != cellCount)
        throw LogicError("the cell mask does not match the picture");
    if (!(limits.maxError >= 0.0))
        throw LogicError("the error bound is negative");

    const std::uint8_t* mask = presentCells ? presentCells->data() : nullptr;
    const CellMap cells(mask, W, H);
    const double step = std::fabs(zPerGray);
    const double threshold = step > 0.0 ? limits.maxError / step
                                        : std::numeric_limits<double>::infinity();

    const int threads = threadCount(limits);
    const auto [nx, ny] = tileGrid(W - 1, H - 1, limits, threads);
    const std::vector<std::int32_t> sx = splits(W - 1, nx), sy = splits(H - 1, ny);

    // The tiles leave their seams to these points and never insert there.
    double seamWorst = 0.0;
    std::vector<std::vector<std::int32_t>> columnSeams(static_cast<std::size_t>(nx + 1));
    std::vector<std::vector<std::int32_t>> rowSeams(static_cast<std::size_t>(ny + 1));
    for (std::int32_t i = 1; i < nx; ++i)
        columnSeams[static_cast<std::size_t>(i)] =
            seamPoints(gray, cells, true, sx[static_cast<std::size_t>(i)], sy, threshold, seamWorst);
    for (std::int32_t j = 1; j < ny; ++j)
        rowSeams[static_cast<std::size_t>(j)] =
            seamPoints(gray, cells, false, sy[static_cast<std::size_t>(j)], sx, threshold, seamWorst);

    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> doneArea{0};
    std::atomic<std::int64_t> triangleCount{0};
    std::int64_t presentArea = 0;  // cells, i.e. half the doubled area

    std::vector<simplify::TileJob> jobs;
    for (std::int32_t j = 0; j < ny; ++j) {
        for (std::int32_t i = 0; i < nx; ++i) {
            simplify::TileJob job;
            job.gray = gray.row(0);
            job.present = mask;
            job.width = W;
            job.height = H;
            job.x0 = sx[static_cast<std::size_t>(i)];
            job.x1 = sx[static_cast<std::size_t>(i + 1)];
            job.y0 = sy[static_cast<std::size_t>(j)];
            job.y1 = sy[static_cast<std::size_t>(j + 1)];
            job.threshold = threshold;
            job.budget = limits.maxTriangles;
            job.cancel = &cancel;
            job.doneArea = &doneArea;
            job.triangleCount = &triangleCount;

            std::int64_t present = static_cast<std::int64_t>(job.x1 - job.x0) * (job.y1 - job.y0);
            if (cells.masked()) {
                present = 0;
                for (std::int32_t r = job.y0; r < job.y1; ++r)
                    for (std::int32_t c = job.x0; c < job.x1; ++c)
                        present += cells.at(c, r) ? 1 : 0;
            }
            if (present == 0)
                continue;
            presentArea += present;

            auto& req = job.required;
            if (cells.masked()) {
                for (std::int32_t y = job.y0; y <= job.y1; ++y)
                    for (std::int32_t x = job.x0; x <= job.x1; ++x)
                        if (cells.onEdge(x, y))
                            req.push_back({x, y});
            } else {
                for (std::int32_t x = job.x0; x <= job.x1; ++x) {
                    if (job.y0 == 0)
                        req.push_back({x, 0});
                    if (job.y1 == H - 1)
                        req.push_back({x, H - 1});
                }
                for (std::int32_t y = job.y0; y <= job.y1; ++y) {
                    if (job.x0 == 0)
                        req.push_back({0, y});
                    if (job.x1 == W - 1)
                        req.push_back({W - 1, y});
                }
            }
            for (const std::int32_t side : {i, i + 1}) {
                const std::int32_t x = sx[static_cast<std::size_t>(side)];
                for (const std::int32_t y : columnSeams[static_cast<std::size_t>(side)])
                    if (y >= job.y0 && y <= job.y1)
                        req.push_back({x, y});
            }
            for (const std::int32_t side : {j, j + 1}) {
                const std::int32_t y = sy[static_cast<std::size_t>(side)];
                for (const std::int32_t x : rowSeams[static_cast<std::size_t>(side)])
                    if (x >= job.x0 && x <= job.x1)
                        req.push_back({x, y});
            }
            jobs.push_back(std::move(job));
        }
    }

    std::vector<simplify::TileResult> results(jobs.size());
    std::vector<std::exception_ptr> failures(jobs.size());
    std::atomic<std::size_t> nextJob{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t running = 0;

    const auto work = [&]() {
        for (;;) {
            const std::size_t k = nextJob.fetch_add(1);
            if (k >= jobs.size())
                break;
            try {
                results[k] = simplify::meshTile(jobs[k]);
            } catch (...) {
                failures[k] = std::current_exception();
                cancel = true;
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_all();
    };

    const auto start = std::chrono::steady_clock::now();
    if (observer)
        observer->passStarted(presentArea);
    std::vector<std::thread> workers;
    const std::size_t workerCount =
        std::min<std::size_t>(static_cast<std::size_t>(threads), std::max<std::size_t>(jobs.size(), 1));
    running = workerCount;
    try {
        for (std::size_t k = 0; k < workerCount; ++k)
            workers.emplace_back(work);
    } catch (...) {
        cancel = true;
        {
            std::lock_guard<std::mutex> lock(mutex);
            running -= workerCount - workers.size();
        }
        for (auto& w : workers)
            w.join();
        if (observer)
            observer->passEnded();
        throw;
    }

    // The observer hears from this thread only, as it would from a pass.
    RowProgress progress;
    progress.rowsTotal = H - 1;
    progress.cellsTotal = presentArea;
    std::int64_t shown = 0;
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(40));
            if (!observer || running == 0 || cancel)
                continue;
            std::int64_t cellsDone = doneArea.load() / 2;
            if (limits.maxTriangles != 0)
                cellsDone = std::max<std::int64_t>(
                    cellsDone, static_cast<std::int64_t>(
                                   static_cast<double>(presentArea) *
                                   std::min(1.0, static_cast<double>(triangleCount.load()) /
                                                     static_cast<double>(limits.maxTriangles))));
            shown = std::clamp<std::int64_t>(cellsDone, shown, presentArea);
            progress.cellsDone = shown;
            progress.rowsDone = presentArea > 0 ? (H - 1) * shown / presentArea : 0;
            progress.surfacesSoFar = triangleCount.load();
            progress.elapsedSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count();
            lock.unlock();
            const bool goOn = observer->rowFinished(progress);
            lock.lock();
            if (!goOn)
                cancel = true;
        }
    }
    for (auto& w : workers)
        w.join();
    if (observer)
        observer->passEnded();
    for (const auto& failure : failures)
        if (failure)
            std::rethrow_exception(failure);

    for (const auto& r : results)
        if (r.cancelled || cancel) {
            top.cancelled = true;
            return top;
        }

    std::size_t cornerCount = 0;
    double worst = seamWorst;
    for (const auto& r : results) {
        cornerCount += r.corners.size();
        worst = std::max(worst, r.worstError);
    }
    simplify::PixelSet used(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    for (const auto& r : results)
        for (const std::uint32_t pixel : r.corners)
            used.insert(pixel);
    top.vertexPixels = used.number();
    const auto indexOf = [&](std::uint32_t pixel) { return used.rankOf(pixel); };
    top.triangles.reserve(cornerCount / 3);
    for (auto& r : results) {
        // Rows run downwards while Y runs upwards: counter-clockwise in
        // (column, row) is clockwise seen from above, so two corners swap.
        for (std::size_t k = 0; k + 2 < r.corners.size(); k += 3)
            top.triangles.push_back(
                {indexOf(r.corners[k]), indexOf(r.corners[k + 2]), indexOf(r.corners[k + 1])});
        r.corners = {};
    }
    top.errorReached = worst * step;
    return top;
}

std::vector<std::uint8_t> presentCellsOf(const Picture& picture, const ReliefSettings& settings)
{
    const GrayRaster& raster = picture.raster;
    const std::int32_t W = raster.width(), H = raster.height();
    if (!settings.ignoreWhite || W < 2 || H < 2)
        return {};
    constexpr std::uint8_t kWhite = 255;
    std::vector<std::uint8_t> present(static_cast<std::size_t>(W - 1) * static_cast<std::size_t>(H - 1));
    bool all = true;
    for (std::int32_t r = 0; r + 1 < H; ++r) {
        const std::uint8_t* top = raster.row(r);
        const std::uint8_t* bottom = raster.row(r + 1);
        std::uint8_t* out = present.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(W - 1);
        for (std::int32_t c = 0; c + 1 < W; ++c) {
            const bool cellPresent = top[c] != kWhite && top[c + 1] != kWhite &&
                                     bottom[c] != kWhite && bottom[c + 1] != kWhite;
            out[c] = cellPresent ? 1 : 0;
            all = all && cellPresent;
        }
    }
    if (all)
        return {};
    return present;
}

double zPerGrayStep(const Picture& picture, const ReliefSettings& settings)
{
    const auto range = static_cast<std::uint8_t>(picture.maxGray - picture.minGray);
    if (range == 0)
        return 0.0;
    const double step = settings.dimensions.reliefDepth / static_cast<double>(range);
    return settings.darkIsHigh ? -step : step;
}

SimplifiedTop simplifyRelief(const Picture& picture, const ReliefSettings& settings,
                             const SimplifyLimits& limits, PassObserver* observer)
{
    const std::vector<std::uint8_t> present = presentCellsOf(picture, settings);
    return simplifyHeightField(picture.raster, present.empty() ? nullptr : &present,
                               zPerGrayStep(picture, settings), limits, observer);
}

SimplifiedTopMesh::SimplifiedTopMesh(const SimplifiedTop& top, const ReliefGrid& grid,
                                     const GrayRaster& raster)
    : top_(top), grid_(grid), raster_(raster)
{
}

std::uint64_t SimplifiedTopMesh::vertexCount() const { return top_.vertexPixels.size(); }

std::uint64_t SimplifiedTopMesh::triangleCount() const { return top_.triangles.size(); }

void SimplifiedTopMesh::vertices(std::uint64_t first, std::size_t count, MeshVertex* out) const
{
    const auto W = static_cast<std::uint32_t>(raster_.width());
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t pixel = top_.vertexPixels[static_cast<std::size_t>(first) + k];
        const auto c = static_cast<std::int32_t>(pixel % W);
        const auto r = static_cast<std::int32_t>(pixel / W);
        out[k] = {static_cast<float>(grid_.x[static_cast<std::size_t>(c)]),
                  static_cast<float>(grid_.y[static_cast<std::size_t>(r)]),
                  static_cast<float>(grid_.z[raster_.at(c, r)])};
    }
}

void SimplifiedTopMesh::triangles(std::uint64_t first, std::size_t count, MeshTriangle* out) const
{
    std::copy_n(top_.triangles.begin() + static_cast<std::ptrdiff_t>(first), count, out);
}

}  // namespace korvante
