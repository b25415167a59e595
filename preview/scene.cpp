#include "preview/scene.h"

#include <algorithm>
#include <cmath>

#include "preview/coarse_level.h"

namespace korvante {

namespace {

Point3D minus(const Point3D& a, const Point3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

std::int16_t toShortUnit(double v)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

std::uint8_t toByteUnit(double v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

Point3D pieceNormal(const Quad3D& q)
{
    const Point3D a = minus(q.p4, q.p1);
    const Point3D b = minus(q.p2, q.p3);
    Point3D n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!(len > 0.0) || !std::isfinite(len))
        return {0.0, 0.0, 1.0};
    return {n.x / len, n.y / len, n.z / len};
}

void PreviewScene::beginPass(const ReliefGrid& grid)
{
    // The heights describe one pass over an empty scene; pieces from before
    // would be missing from a coarse level, so a second pass goes without.
    if (empty())
        heights_.begin(grid);
    else
        heights_.clear();
    loose_.clear();

    // relief pieces plus at most 13 box faces; merging only makes it fewer.
    if (grid.x.size() < 2 || grid.y.size() < 2)
        return;
    const std::size_t pieces = (grid.x.size() - 1) * (grid.y.size() - 1) + 13;
    corners_.reserve(corners_.size() + 12 * pieces);
    normals_.reserve(normals_.size() + pieces);
}

void PreviewScene::addSurface(const Quad3D& q)
{
    if (heights_.valid())
        loose_.push_back(normals_.size());
    store(q);
}

void PreviewScene::addReliefPiece(const Quad3D& q, const PieceRef& ref)
{
    heights_.record(ref);
    store(q);
}

void PreviewScene::store(const Quad3D& q)
{
    const Point3D* corners[4] = {&q.p1, &q.p2, &q.p3, &q.p4};
    if (normals_.empty()) {
        min_ = max_ = q.p1;
    }
    for (const Point3D* p : corners) {
        min_ = {std::min(min_.x, p->x), std::min(min_.y, p->y), std::min(min_.z, p->z)};
        max_ = {std::max(max_.x, p->x), std::max(max_.y, p->y), std::max(max_.z, p->z)};
        corners_.push_back(static_cast<float>(p->x));
        corners_.push_back(static_cast<float>(p->y));
        corners_.push_back(static_cast<float>(p->z));
    }
    const Point3D n = pieceNormal(q);
    normals_.push_back({{toShortUnit(n.x), toShortUnit(n.y), toShortUnit(n.z)}});
    ++revision_;
}

Point3D PreviewScene::centre() const
{
    return {(min_.x + max_.x) * 0.5, (min_.y + max_.y) * 0.5, (min_.z + max_.z) * 0.5};
}

Point3D PreviewScene::half() const
{
    return {(max_.x - min_.x) * 0.5, (max_.y - min_.y) * 0.5, (max_.z - min_.z) * 0.5};
}

double PreviewScene::transparencyGreen(double p2z) const
{
    const double height = max_.z - min_.z;
    if (!(height > 0.0))
        return 0.6;
    return 1.0 - 0.8 * (p2z - min_.z) / height;
}

void PreviewScene::fillVertices(std::size_t first, std::size_t count, PreviewVertex* out) const
{
    for (std::size_t i = first; i < first + count; ++i, out += 4)
        writeOutline(&corners_[12 * i], normals_[i], out);
}

void PreviewScene::writeOutline(const float* p, const Normal16& n, PreviewVertex* out) const
{
    const Point3D c = centre();
    static constexpr int kOutline[4] = {1, 3, 2, 0};  // P2, P4, P3, P1
    const std::uint8_t green = toByteUnit(transparencyGreen(p[5]));
    for (int corner : kOutline) {
        PreviewVertex& v = *out++;
        v.position[0] = static_cast<float>(p[3 * corner + 0] - c.x);
        v.position[1] = static_cast<float>(p[3 * corner + 1] - c.y);
        v.position[2] = static_cast<float>(p[3 * corner + 2] - c.z);
        v.normal[0] = n.n[0];
        v.normal[1] = n.n[1];
        v.normal[2] = n.n[2];
        v.unused = 0;
        v.colour[0] = 0;
        v.colour[1] = green;
        v.colour[2] = 0;
        v.colour[3] = 255;
    }
}

std::int32_t PreviewScene::coarseStep() const
{
    if (!heights_.valid() || heights_.pieces() <= coarseLimit_)
        return 0;
    return korvante::coarseStep(heights_.columns() - 1, heights_.rows() - 1, coarseLimit_);
}

std::size_t PreviewScene::coarsePieceCount() const
{
    const std::int32_t step = coarseStep();
    if (step == 0)
        return 0;
    std::size_t n = loose_.size();
    forEachCoarsePiece(heights_, step, [&n](const Quad3D&) { ++n; });
    return n;
}

void PreviewScene::fillCoarseVertices(
    std::size_t chunk,
    const std::function<void(const PreviewVertex* vertices, std::size_t pieces)>& take) const
{
    const std::int32_t step = coarseStep();
    if (step == 0 || chunk == 0)
        return;
    const auto across = static_cast<std::size_t>((heights_.columns() - 1 + step - 1) / step);
    const auto down = static_cast<std::size_t>((heights_.rows() - 1 + step - 1) / step);
    chunk = std::min(chunk, across * down + loose_.size());
    std::vector<PreviewVertex> buffer(4 * chunk);
    std::size_t filled = 0;
    auto flushIfFull = [&] {
        if (filled == chunk) {
            take(buffer.data(), filled);
            filled = 0;
        }
    };
    forEachCoarsePiece(heights_, step, [&](const Quad3D& q) {
        // Through the same float corners as a stored piece, so both levels
        // agree wherever they share a pixel.
        float p[12];
        const Point3D* corners[4] = {&q.p1, &q.p2, &q.p3, &q.p4};
        for (int k = 0; k < 4; ++k) {
            p[3 * k + 0] = static_cast<float>(corners[k]->x);
            p[3 * k + 1] = static_cast<float>(corners[k]->y);
            p[3 * k + 2] = static_cast<float>(corners[k]->z);
        }
        const Point3D n = pieceNormal(q);
        writeOutline(p, {{toShortUnit(n.x), toShortUnit(n.y), toShortUnit(n.z)}},
                     &buffer[4 * filled]);
        ++filled;
        flushIfFull();
    });
    for (std::size_t i : loose_) {
        fillVertices(i, 1, &buffer[4 * filled]);
        ++filled;
        flushIfFull();
    }
    if (filled > 0)
        take(buffer.data(), filled);
}

void PreviewScene::clear()
{
    std::vector<float>().swap(corners_);
    std::vector<Normal16>().swap(normals_);
    heights_.clear();
    std::vector<std::size_t>().swap(loose_);
    min_ = max_ = Point3D{};
    ++revision_;
}

}  // namespace korvante
