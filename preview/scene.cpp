#include "preview/scene.h"

#include <algorithm>
#include <cmath>

#include "preview/coarse_level.h"

namespace korvante {

namespace {

TPoint3D Minus(const TPoint3D& a, const TPoint3D& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

std::int16_t ToShortUnit(double v)
{
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

std::uint8_t ToByteUnit(double v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

TPoint3D PieceNormal(const TQuad3D& q)
{
    const TPoint3D a = Minus(q.P4, q.P1);
    const TPoint3D b = Minus(q.P2, q.P3);
    TPoint3D n{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    const double len = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
    if (!(len > 0.0) || !std::isfinite(len))
        return {0.0, 0.0, 1.0};
    return {n.X / len, n.Y / len, n.Z / len};
}

void TPreviewScene::BeginPass(const TReliefGrid& grid)
{
    // The heights describe one pass over an empty scene; pieces from before
    // would be missing from a coarse level, so a second pass goes without.
    if (Empty())
        heights_.Begin(grid);
    else
        heights_.Clear();
    loose_.clear();

    // Relief pieces plus at most 13 box faces; merging only makes it fewer.
    if (grid.X.size() < 2 || grid.Y.size() < 2)
        return;
    const std::size_t pieces = (grid.X.size() - 1) * (grid.Y.size() - 1) + 13;
    corners_.reserve(corners_.size() + 12 * pieces);
    normals_.reserve(normals_.size() + pieces);
}

void TPreviewScene::AddSurface(const TQuad3D& q)
{
    if (heights_.Valid())
        loose_.push_back(normals_.size());
    Store(q);
}

void TPreviewScene::AddReliefPiece(const TQuad3D& q, const TPieceRef& ref)
{
    heights_.Record(ref);
    Store(q);
}

void TPreviewScene::Store(const TQuad3D& q)
{
    const TPoint3D* corners[4] = {&q.P1, &q.P2, &q.P3, &q.P4};
    if (normals_.empty()) {
        min_ = max_ = q.P1;
    }
    for (const TPoint3D* p : corners) {
        min_ = {std::min(min_.X, p->X), std::min(min_.Y, p->Y), std::min(min_.Z, p->Z)};
        max_ = {std::max(max_.X, p->X), std::max(max_.Y, p->Y), std::max(max_.Z, p->Z)};
        corners_.push_back(static_cast<float>(p->X));
        corners_.push_back(static_cast<float>(p->Y));
        corners_.push_back(static_cast<float>(p->Z));
    }
    const TPoint3D n = PieceNormal(q);
    normals_.push_back({{ToShortUnit(n.X), ToShortUnit(n.Y), ToShortUnit(n.Z)}});
    ++revision_;
}

TPoint3D TPreviewScene::Centre() const
{
    return {(min_.X + max_.X) * 0.5, (min_.Y + max_.Y) * 0.5, (min_.Z + max_.Z) * 0.5};
}

TPoint3D TPreviewScene::Half() const
{
    return {(max_.X - min_.X) * 0.5, (max_.Y - min_.Y) * 0.5, (max_.Z - min_.Z) * 0.5};
}

double TPreviewScene::TransparencyGreen(double p2z) const
{
    const double height = max_.Z - min_.Z;
    if (!(height > 0.0))
        return 0.6;
    return 1.0 - 0.8 * (p2z - min_.Z) / height;
}

void TPreviewScene::FillVertices(std::size_t first, std::size_t count, TPreviewVertex* out) const
{
    for (std::size_t i = first; i < first + count; ++i, out += 4)
        WriteOutline(&corners_[12 * i], normals_[i], out);
}

void TPreviewScene::WriteOutline(const float* p, const TNormal16& n, TPreviewVertex* out) const
{
    const TPoint3D c = Centre();
    static constexpr int kOutline[4] = {1, 3, 2, 0};  // P2, P4, P3, P1
    const std::uint8_t green = ToByteUnit(TransparencyGreen(p[5]));
    for (int corner : kOutline) {
        TPreviewVertex& v = *out++;
        v.Position[0] = static_cast<float>(p[3 * corner + 0] - c.X);
        v.Position[1] = static_cast<float>(p[3 * corner + 1] - c.Y);
        v.Position[2] = static_cast<float>(p[3 * corner + 2] - c.Z);
        v.Normal[0] = n.N[0];
        v.Normal[1] = n.N[1];
        v.Normal[2] = n.N[2];
        v.Unused = 0;
        v.Colour[0] = 0;
        v.Colour[1] = green;
        v.Colour[2] = 0;
        v.Colour[3] = 255;
    }
}

std::int32_t TPreviewScene::CoarseStep() const
{
    if (!heights_.Valid() || heights_.Pieces() <= coarseLimit_)
        return 0;
    return korvante::CoarseStep(heights_.Columns() - 1, heights_.Rows() - 1, coarseLimit_);
}

std::size_t TPreviewScene::CoarsePieceCount() const
{
    const std::int32_t step = CoarseStep();
    if (step == 0)
        return 0;
    std::size_t n = loose_.size();
    ForEachCoarsePiece(heights_, step, [&n](const TQuad3D&) { ++n; });
    return n;
}

void TPreviewScene::FillCoarseVertices(
    std::size_t chunk,
    const std::function<void(const TPreviewVertex* vertices, std::size_t pieces)>& take) const
{
    const std::int32_t step = CoarseStep();
    if (step == 0 || chunk == 0)
        return;
    const auto across = static_cast<std::size_t>((heights_.Columns() - 1 + step - 1) / step);
    const auto down = static_cast<std::size_t>((heights_.Rows() - 1 + step - 1) / step);
    chunk = std::min(chunk, across * down + loose_.size());
    std::vector<TPreviewVertex> buffer(4 * chunk);
    std::size_t filled = 0;
    auto flushIfFull = [&] {
        if (filled == chunk) {
            take(buffer.data(), filled);
            filled = 0;
        }
    };
    ForEachCoarsePiece(heights_, step, [&](const TQuad3D& q) {
        // Through the same float corners as a stored piece, so both levels
        // agree wherever they share a pixel.
        float p[12];
        const TPoint3D* corners[4] = {&q.P1, &q.P2, &q.P3, &q.P4};
        for (int k = 0; k < 4; ++k) {
            p[3 * k + 0] = static_cast<float>(corners[k]->X);
            p[3 * k + 1] = static_cast<float>(corners[k]->Y);
            p[3 * k + 2] = static_cast<float>(corners[k]->Z);
        }
        const TPoint3D n = PieceNormal(q);
        WriteOutline(p, {{ToShortUnit(n.X), ToShortUnit(n.Y), ToShortUnit(n.Z)}},
                     &buffer[4 * filled]);
        ++filled;
        flushIfFull();
    });
    for (std::size_t i : loose_) {
        FillVertices(i, 1, &buffer[4 * filled]);
        ++filled;
        flushIfFull();
    }
    if (filled > 0)
        take(buffer.data(), filled);
}

void TPreviewScene::Clear()
{
    std::vector<float>().swap(corners_);
    std::vector<TNormal16>().swap(normals_);
    heights_.Clear();
    std::vector<std::size_t>().swap(loose_);
    min_ = max_ = TPoint3D{};
    ++revision_;
}

}  // namespace korvante
