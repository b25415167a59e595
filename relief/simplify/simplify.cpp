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
#include "relief/mapping.h"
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

    // A point where the edge of the present cells runs straight on along a
    // column (vertical) or a row and no other edge meets it: a run's inner
    // point, which linear interpolation between the run's kept points can
    // stand in for.
    bool straightThrough(std::int32_t x, std::int32_t y, bool vertical) const
    {
        const bool ul = at(x - 1, y - 1), ur = at(x, y - 1), ll = at(x - 1, y), lr = at(x, y);
        const bool up = ul != ur, down = ll != lr, left = ul != ll, right = ur != lr;
        return vertical ? up && down && !left && !right : left && right && !up && !down;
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
template <typename T>
void simplifyLine(const T* gray, std::ptrdiff_t step, std::int32_t first,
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

// The points along one line of pixel centres (a tile seam or the picture's
// border, a column or a row) that the tiles beside it must have: the
// crossings with the other lines, the points where the edge of the present
// cells turns, ends or crosses the line, and along every stretch beside
// present cells what the heights need. Triangles on both sides then share
// the line's edges, so no crack opens, and walls under the picture's border
// meet the same points. levelGray (or -1) is a height the line never
// interpolates between two points of that height: there the walls' own
// vertices would lie on the top's edge. every keeps each point of the line,
// for a border built pixel by pixel beside the top.
std::vector<std::int32_t> linePoints(const HeightRaster& gray, const CellMap& cells, bool vertical,
                                     std::int32_t at, const std::vector<std::int32_t>& crossings,
                                     double threshold, std::int32_t levelGray, bool every, double& worst)
{
    const std::int32_t length = vertical ? gray.height() : gray.width();
    std::vector<std::int32_t> fixed = crossings;
    for (std::int32_t i = 0; i < length; ++i) {
        const std::int32_t x = vertical ? at : i, y = vertical ? i : at;
        if (every || (cells.onEdge(x, y) && !cells.straightThrough(x, y, vertical)))
            fixed.push_back(i);
    }
    std::sort(fixed.begin(), fixed.end());
    fixed.erase(std::unique(fixed.begin(), fixed.end()), fixed.end());

    const std::ptrdiff_t step = vertical ? gray.width() : 1;
    const std::ptrdiff_t offset = vertical ? at : static_cast<std::ptrdiff_t>(at) * gray.width();
    std::vector<std::int32_t> points = fixed;
    gray.visit([&](const auto* samples) {
        const auto* base = samples + offset;
        for (std::size_t k = 0; k + 1 < fixed.size(); ++k) {
            const std::int32_t i = fixed[k];
            const bool beside = vertical ? cells.at(at - 1, i) || cells.at(at, i)
                                         : cells.at(i, at - 1) || cells.at(i, at);
            if (!beside)
                continue;
            const std::size_t first = points.size();
            simplifyLine(base, step, i, fixed[k + 1], threshold, points, worst);
            if (levelGray < 0)
                continue;
            std::vector<std::int32_t> stretch(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
            stretch.push_back(i);
            stretch.push_back(fixed[k + 1]);
            std::sort(stretch.begin(), stretch.end());
            for (std::size_t n = 0; n + 1 < stretch.size(); ++n)
                if (base[stretch[n] * step] == levelGray && base[stretch[n + 1] * step] == levelGray)
                    for (std::int32_t between = stretch[n] + 1; between < stretch[n + 1]; ++between)
                        points.push_back(between);
        }
    });
    std::sort(points.begin(), points.end());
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
// largest over the whole picture) and for pictures up to about a million
// cells, where one core finishes within a few hundredths of a second and a
// seam would cost several per cent more triangles; otherwise one tile per
// thread, cut across the longer side. Every seam costs triangles (no triangle
// may cross it), so there are no more tiles than threads.
std::pair<std::int32_t, std::int32_t> tileGridBeforeSpan(std::int32_t cols, std::int32_t rows,
                                                         const SimplifyLimits& limits, int threads)
{
    if (limits.maxTriangles != 0)
        return {1, 1};
    if (limits.tileSize > 0)
        return {std::max(1, (cols + limits.tileSize - 1) / limits.tileSize),
                std::max(1, (rows + limits.tileSize - 1) / limits.tileSize)};
    const double cells = static_cast<double>(cols) * rows;
    if (threads <= 1 || cells < 1024.0 * 1024.0)
        return {1, 1};
    auto nx = static_cast<std::int32_t>(std::lround(std::sqrt(threads * double(cols) / rows)));
    nx = std::clamp(nx, 1, threads);
    const std::int32_t ny = std::max(1, threads / nx);
    return {nx, ny};
}

std::pair<std::int32_t, std::int32_t> tileGrid(std::int32_t cols, std::int32_t rows,
                                               const SimplifyLimits& limits, int threads)
{
    auto [nx, ny] = tileGridBeforeSpan(cols, rows, limits, threads);
    if (limits.maxColumnSpan > 0)
        nx = std::max(nx, (cols + limits.maxColumnSpan - 1) / limits.maxColumnSpan);
    return {nx, ny};
}

// Where the tiles meet and which points each line between or around them
// keeps.
struct TilePlan {
    std::vector<std::int32_t> sx, sy;  // tile corners along X and Y
    // Points of the column (row) lines at sx[i] (sy[j]), the picture's border
    // included.
    std::vector<std::vector<std::int32_t>> columns, rows;
    double lineWorst = 0.0;  // gray steps
};

TilePlan planTiles(const HeightRaster& gray, const CellMap& cells, const SimplifyLimits& limits,
                   double threshold, int threads)
{
    const std::int32_t W = gray.width(), H = gray.height();
    const auto [nx, ny] = tileGrid(W - 1, H - 1, limits, threads);
    TilePlan plan;
    plan.sx = splits(W - 1, nx);
    plan.sy = splits(H - 1, ny);
    for (std::int32_t i = 0; i <= nx; ++i)
        plan.columns.push_back(linePoints(gray, cells, true, plan.sx[static_cast<std::size_t>(i)], plan.sy,
                                          threshold, i == 0 || i == nx ? limits.borderLevelGray : -1,
                                          limits.keepBorder && (i == 0 || i == nx), plan.lineWorst));
    for (std::int32_t j = 0; j <= ny; ++j)
        plan.rows.push_back(linePoints(gray, cells, false, plan.sy[static_cast<std::size_t>(j)], plan.sx,
                                       threshold, j == 0 || j == ny ? limits.borderLevelGray : -1,
                                       limits.keepBorder && (j == 0 || j == ny), plan.lineWorst));
    return plan;
}

// The edge of the present cells strictly inside a tile, as straight runs
// along rows and columns between the points where it turns, meets another
// edge or the tile's edge. Each run keeps its ends and what its heights need
// within threshold: point(x, y) sees every kept point (ends twice), and
// segment(a, b) each pair of neighbouring kept points more than one pixel
// apart, which the tile's mesh must hold as an edge.
template <typename Point, typename Segment>
void innerEdgeRuns(const HeightRaster& gray, const CellMap& cells, std::int32_t x0, std::int32_t y0,
                   std::int32_t x1, std::int32_t y1, double threshold, double& worst, Point point,
                   Segment segment)
{
    if (!cells.masked())
        return;
    std::vector<std::int32_t> kept;
    for (const bool vertical : {false, true}) {
        const std::int32_t lineFrom = vertical ? x0 + 1 : y0 + 1;
        const std::int32_t lineTo = vertical ? x1 - 1 : y1 - 1;
        const std::int32_t along0 = vertical ? y0 : x0;
        const std::int32_t along1 = vertical ? y1 : x1;
        const std::ptrdiff_t step = vertical ? gray.width() : 1;
        for (std::int32_t line = lineFrom; line <= lineTo; ++line) {
            const std::ptrdiff_t offset = vertical ? line : static_cast<std::ptrdiff_t>(line) * gray.width();
            const auto at = [&](std::int32_t i) {
                return vertical ? LatticePoint{line, i} : LatticePoint{i, line};
            };
            const auto onEdge = [&](std::int32_t i) {  // the unit segment from i to i + 1
                return vertical ? cells.at(line - 1, i) != cells.at(line, i)
                                : cells.at(i, line - 1) != cells.at(i, line);
            };
            for (std::int32_t i = along0; i < along1;) {
                if (!onEdge(i)) {
                    ++i;
                    continue;
                }
                std::int32_t j = i + 1;
                while (j < along1 && cells.straightThrough(at(j).x, at(j).y, vertical))
                    ++j;
                kept.assign({i, j});
                gray.visit([&](const auto* samples) {
                    simplifyLine(samples + offset, step, i, j, threshold, kept, worst);
                });
                std::sort(kept.begin(), kept.end());
                for (std::size_t k = 0; k < kept.size(); ++k) {
                    point(at(kept[k]).x, at(kept[k]).y);
                    if (k > 0 && kept[k] - kept[k - 1] > 1)
                        segment(at(kept[k - 1]), at(kept[k]));
                }
                i = j;
            }
        }
    }
}

double thresholdOf(double zPerGray, const SimplifyLimits& limits)
{
    const double step = std::fabs(zPerGray);
    return step > 0.0 ? limits.maxError / step : std::numeric_limits<double>::infinity();
}

void checkInput(const HeightRaster& gray, const std::vector<std::uint8_t>* presentCells,
                const SimplifyLimits& limits)
{
    const std::int32_t W = gray.width(), H = gray.height();
    if (static_cast<std::uint64_t>(W) * static_cast<std::uint64_t>(H) >
        std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(ProblemId::SimplifyTooManyPixels);
    const std::size_t cellCount = static_cast<std::size_t>(W - 1) * static_cast<std::size_t>(H - 1);
    if (presentCells && presentCells->size() != cellCount)
        throw LogicError("the cell mask does not match the picture");
    if (!(limits.maxError >= 0.0))
        throw LogicError("the error bound is negative");
}

}  // namespace

std::vector<std::uint32_t> keptEdgePixels(const HeightRaster& gray,
                                          const std::vector<std::uint8_t>* presentCells,
                                          double zPerGray, const SimplifyLimits& limits)
{
    const std::int32_t W = gray.width(), H = gray.height();
    if (W < 2 || H < 2)
        return {};
    checkInput(gray, presentCells, limits);
    const CellMap cells(presentCells ? presentCells->data() : nullptr, W, H);
    const TilePlan plan = planTiles(gray, cells, limits, thresholdOf(zPerGray, limits), threadCount(limits));
    std::vector<std::uint32_t> kept;
    const auto keep = [&](std::int32_t x, std::int32_t y) {
        if (cells.onEdge(x, y))
            kept.push_back(static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(W) +
                           static_cast<std::uint32_t>(x));
    };
    for (std::size_t i = 0; i < plan.columns.size(); ++i)
        for (const std::int32_t y : plan.columns[i])
            keep(plan.sx[i], y);
    for (std::size_t j = 0; j < plan.rows.size(); ++j)
        for (const std::int32_t x : plan.rows[j])
            keep(x, plan.sy[j]);
    const double threshold = thresholdOf(zPerGray, limits);
    double worst = 0.0;
    for (std::size_t j = 0; j + 1 < plan.sy.size(); ++j)
        for (std::size_t i = 0; i + 1 < plan.sx.size(); ++i)
            innerEdgeRuns(gray, cells, plan.sx[i], plan.sy[j], plan.sx[i + 1], plan.sy[j + 1], threshold,
                          worst, keep, [](LatticePoint, LatticePoint) {});
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

SimplifiedTop simplifyHeightField(const HeightRaster& gray,
                                  const std::vector<std::uint8_t>* presentCells,
                                  double zPerGray, const SimplifyLimits& limits,
                                  PassObserver* observer)
{
    SimplifiedTop top;
    const std::int32_t W = gray.width(), H = gray.height();
    if (W < 2 || H < 2)
        return top;
    checkInput(gray, presentCells, limits);

    const std::uint8_t* mask = presentCells ? presentCells->data() : nullptr;
    const CellMap cells(mask, W, H);
    const double step = std::fabs(zPerGray);
    const double threshold = thresholdOf(zPerGray, limits);

    const int threads = threadCount(limits);
    // The tiles leave their edges to the lines' points and never insert there.
    const TilePlan plan = planTiles(gray, cells, limits, threshold, threads);
    const std::vector<std::int32_t>& sx = plan.sx;
    const std::vector<std::int32_t>& sy = plan.sy;
    const auto nx = static_cast<std::int32_t>(sx.size()) - 1;
    const auto ny = static_cast<std::int32_t>(sy.size()) - 1;

    std::atomic<bool> cancel{false};
    std::atomic<std::int64_t> doneArea{0};
    std::atomic<std::int64_t> triangleCount{0};
    std::int64_t presentArea = 0;  // cells, i.e. half the doubled area

    double innerWorst = 0.0;
    std::vector<simplify::TileJob> jobs;
    for (std::int32_t j = 0; j < ny; ++j) {
        for (std::int32_t i = 0; i < nx; ++i) {
            simplify::TileJob job;
            job.gray = &gray;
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
            innerEdgeRuns(gray, cells, job.x0, job.y0, job.x1, job.y1, threshold, innerWorst,
                          [&req](std::int32_t x, std::int32_t y) { req.push_back({x, y}); },
                          [&job](LatticePoint a, LatticePoint b) { job.constrained.push_back({a, b}); });
            for (const std::int32_t side : {i, i + 1}) {
                const std::int32_t x = sx[static_cast<std::size_t>(side)];
                for (const std::int32_t y : plan.columns[static_cast<std::size_t>(side)])
                    if (y >= job.y0 && y <= job.y1)
                        req.push_back({x, y});
            }
            for (const std::int32_t side : {j, j + 1}) {
                const std::int32_t y = sy[static_cast<std::size_t>(side)];
                for (const std::int32_t x : plan.rows[static_cast<std::size_t>(side)])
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
    double worst = std::max(plan.lineWorst, innerWorst);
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
    const HeightRaster& raster = picture.raster;
    const std::int32_t W = raster.width(), H = raster.height();
    const LeftOut leftOut(raster, settings.ignoreWhite);
    if (!leftOut.any() || W < 2 || H < 2)
        return {};
    std::vector<std::uint8_t> present(static_cast<std::size_t>(W - 1) * static_cast<std::size_t>(H - 1));
    bool all = true;
    raster.visit([&](const auto* gray) {
        for (std::int32_t r = 0; r + 1 < H; ++r) {
            const auto* top = gray + static_cast<std::ptrdiff_t>(r) * W;
            const auto* bottom = top + W;
            std::uint8_t* out = present.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(W - 1);
            for (std::int32_t c = 0; c + 1 < W; ++c) {
                const bool cellPresent = !leftOut.cell(top, bottom, c);
                out[c] = cellPresent ? 1 : 0;
                all = all && cellPresent;
            }
        }
    });
    if (all)
        return {};
    return present;
}

double zPerGrayStep(const Picture& picture, const ReliefSettings& settings)
{
    if (picture.maxGray <= picture.minGray)
        return 0.0;
    const int range = int{picture.maxGray} - int{picture.minGray};
    const double step = settings.dimensions.reliefDepth / static_cast<double>(range);
    return lowLevelsHigh(picture, settings) ? -step : step;
}

}  // namespace korvante
