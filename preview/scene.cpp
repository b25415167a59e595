/*
 * Holds the preview's pieces and turns them into vertex arrays. A relief piece that keeps the
 * grid's order and lies exactly on its points is kept only as samples in heights_ and is rebuilt
 * by walkGrid(). Other quads go to corners_ and normals_ as floats, with loose_ indexing the
 * surfaces, and triangles go to triangles_. fillVertices() emits grid pieces, then stored quads,
 * then triangles, resuming through a PieceCursor, and the coarse functions build a reduced copy
 * bounded by coarseLimit_. revision_ counts changes and keys the cached coarse triangles.
 */
#include "preview/scene.h"

#include <algorithm>
#include <cmath>

#include "preview/coarse_level.h"
#include "preview/coarse_mesh.h"

namespace korvante {

namespace {

Point3D minus(const Point3D& a, const Point3D& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// std::lround for |x| < 2^31 without the library call that cost more than
// the rest of making a vertex: halves away from zero, exactly.
long roundHalfAway(double x)
{
    // The cast truncates toward zero, so fraction lies strictly between -1 and 1 and is exact. For
    // example, 2.5 gives 2 and 0.5, so 3; -2.5 gives -2 and -0.5, so -3; 2.4 stays 2.
    const auto whole = static_cast<long>(x);
    const double fraction = x - static_cast<double>(whole);  // exact
    return whole + (fraction >= 0.5 ? 1 : 0) - (fraction <= -0.5 ? 1 : 0);
}

std::int16_t toShortUnit(double v)
{
    // Maps the unit range onto the signed 16-bit range: 0.5 becomes 16383.5, which rounds to
    // 16384, and -1 becomes -32767.
    return static_cast<std::int16_t>(roundHalfAway(std::clamp(v, -1.0, 1.0) * 32767.0));
}

std::uint8_t toByteUnit(double v)
{
    // For example, 0.6 becomes 153.
    return static_cast<std::uint8_t>(roundHalfAway(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

Point3D pieceNormal(const Quad3D& q)
{
    // Cross product of the diagonals p4 - p1 and p2 - p3, which is perpendicular to the quad when
    // it is planar.
    const Point3D a = minus(q.p4, q.p1);
    const Point3D b = minus(q.p2, q.p3);
    Point3D n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Written as !(len > 0) so that a NaN length, like a zero one, falls back to +Z instead of
    // dividing.
    if (!(len > 0.0) || !std::isfinite(len))
        return {0.0, 0.0, 1.0};
    return {n.x / len, n.y / len, n.z / len};
}

Point3D triangleNormal(const Point3D& a, const Point3D& b, const Point3D& c)
{
    // With p1 = c, p2 = b, p3 = c and p4 = a, the diagonals become a - c and b - c.
    return pieceNormal(Quad3D{c, b, c, a});
}

void PreviewScene::beginPass(const ReliefGrid& grid)
{
    // The grid holds one pass over an empty scene; pieces from before would
    // be missing from it, so a second pass keeps every piece one by one and
    // goes without a coarse level.
    keepGridPiecesOneByOne();
    // keepGridPiecesOneByOne() rebuilds pieces from heights_, so it has to run before heights_ is
    // begun again or cleared.
    if (empty())
        heights_.begin(grid);
    else
        heights_.clear();
    // loose_ matters only while heights_ is valid, and heights_ is valid only after a begin() on
    // an empty scene, so no earlier index belongs in it.
    loose_.clear();
    gridOpen_ = heights_.valid();
}

void PreviewScene::addSurface(const Quad3D& q)
{
    // Relief pieces after this one would be drawn before it from the grid.
    gridOpen_ = false;
    // The index is read before store() appends, so it is this piece's position in normals_.
    // heights_ does not hold surfaces, so the coarse level draws them from loose_.
    if (heights_.valid())
        loose_.push_back(normals_.size());
    store(q);
}

void PreviewScene::addReliefPiece(const Quad3D& q, const PieceRef& ref)
{
    // Exact equality with the table points means walkGrid() later rebuilds the same doubles, so
    // only the samples need keeping.
    if (gridOpen_ && heights_.follows(ref) && onGrid(q, ref)) {
        widenBox(q);
        heights_.record(ref);
        ++gridPieces_;
        ++revision_;
        return;
    }
    // Grid pieces were reported before this one, so they move into corners_ ahead of it and the
    // drawing order stays the same.
    keepGridPiecesOneByOne();
    gridOpen_ = false;
    // Still recorded, so the coarse level covers this piece. If heights_ cannot take it, it
    // becomes invalid, and by then no grid piece depends on it.
    heights_.record(ref);
    store(q);
}

void PreviewScene::addTriangle(const Point3D& a, const Point3D& b, const Point3D& c)
{
    // In quad form, widenBox() can take the triangle; repeating c adds no further point.
    widenBox(Quad3D{a, b, c, c});
    // Stored as b, a, c; coarseTriangles() reads them back in that order.
    for (const Point3D* p : {&b, &a, &c}) {
        triangles_.push_back(static_cast<float>(p->x));
        triangles_.push_back(static_cast<float>(p->y));
        triangles_.push_back(static_cast<float>(p->z));
    }
    const Point3D n = triangleNormal(a, b, c);
    triangleNormals_.push_back({{toShortUnit(n.x), toShortUnit(n.y), toShortUnit(n.z)}});
    ++revision_;
}

void PreviewScene::reserveTriangles(std::size_t triangles)
{
    triangles_.reserve(9 * triangles);
    triangleNormals_.reserve(triangles);
}

bool PreviewScene::onGrid(const Quad3D& q, const PieceRef& ref) const
{
    auto same = [](const Point3D& a, const Point3D& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    return same(q.p1, heights_.point(ref.c0, ref.r, ref.g1)) &&
           same(q.p2, heights_.point(ref.c1, ref.r, ref.g2)) &&
           same(q.p3, heights_.point(ref.c0, ref.r + 1, ref.g3)) &&
           same(q.p4, heights_.point(ref.c1, ref.r + 1, ref.g4));
}

void PreviewScene::keepGridPiecesOneByOne()
{
    if (gridPieces_ == 0)
        return;
    const std::size_t moved = gridPieces_;
    std::vector<float> corners;
    std::vector<Normal16> normals;
    // Twelve floats for each piece, grid pieces and stored ones alike.
    corners.reserve(12 * (moved + normals_.size()));
    normals.reserve(moved + normals_.size());
    PieceCursor cursor;
    walkGrid(cursor, [&](std::int32_t c0, std::int32_t c1, std::int32_t row) {
        append(heights_.piece(c0, c1, row), corners, normals);
        return true;
    });
    // Grid pieces go ahead of the stored quads, as fillVertices() ordered them. Loose indices
    // shift by their count: with 3 grid pieces, loose_ {0, 1} becomes {3, 4}.
    corners.insert(corners.end(), corners_.begin(), corners_.end());
    normals.insert(normals.end(), normals_.begin(), normals_.end());
    corners_.swap(corners);
    normals_.swap(normals);
    for (std::size_t& i : loose_)
        i += moved;
    gridPieces_ = 0;
    ++revision_;
}

template <typename Visit>
void PreviewScene::walkGrid(PieceCursor& cursor, Visit&& visit) const
{
    const std::int32_t lastColumn = heights_.columns() - 1;
    const std::int32_t lastRow = heights_.rows() - 1;
    // The loop resumes at the cursor; column goes back to 0 only once a row is finished.
    for (; cursor.row < lastRow; ++cursor.row, cursor.column = 0) {
        while (cursor.column < lastColumn) {
            const std::int32_t c0 = cursor.column;
            if (!heights_.cellDrawn(c0, cursor.row)) {
                ++cursor.column;
                continue;
            }
            std::int32_t c1 = c0 + 1;
            // A run covers cells c0 .. c1 - 1 and ends at pixel column c1. Cells 2, 3 and 4 with
            // joined false, true, true give c0 2 and c1 5.
            while (c1 < lastColumn && heights_.joinedLeft(c1, cursor.row))
                ++c1;
            // Set before the visit, so a walk stopped by visit resumes after this run, in the same
            // row.
            cursor.column = c1;
            if (!visit(c0, c1, cursor.row))
                return;
        }
    }
}

void PreviewScene::widenBox(const Quad3D& q)
{
    // While the scene is empty, p1 seeds the box instead of the zero point clear() leaves.
    if (empty())
        min_ = max_ = q.p1;
    for (const Point3D* p : {&q.p1, &q.p2, &q.p3, &q.p4}) {
        min_ = {std::min(min_.x, p->x), std::min(min_.y, p->y), std::min(min_.z, p->z)};
        max_ = {std::max(max_.x, p->x), std::max(max_.y, p->y), std::max(max_.z, p->z)};
    }
}

void PreviewScene::append(const Quad3D& q, std::vector<float>& corners,
                          std::vector<Normal16>& normals)
{
    for (const Point3D* p : {&q.p1, &q.p2, &q.p3, &q.p4}) {
        corners.push_back(static_cast<float>(p->x));
        corners.push_back(static_cast<float>(p->y));
        corners.push_back(static_cast<float>(p->z));
    }
    const Point3D n = pieceNormal(q);
    normals.push_back({{toShortUnit(n.x), toShortUnit(n.y), toShortUnit(n.z)}});
}

void PreviewScene::store(const Quad3D& q)
{
    widenBox(q);
    append(q, corners_, normals_);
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
    // A flat scene has no height to spread over and takes 0.6, the green of mid height.
    if (!(height > 0.0))
        return 0.6;
    // Falls from 1.0 at min z to 0.2 at max z: with min 0, max 10 and z 5 it gives 0.6.
    return 1.0 - 0.8 * (p2z - min_.z) / height;
}

void PreviewScene::fillVertices(std::size_t first, std::size_t count, PreviewVertex* out) const
{
    PieceCursor cursor;
    if (first < gridPieces_) {
        std::size_t skipped = 0;
        // Visits runs until first of them are seen. For first 2, pieces 0 and 1 are visited and
        // the cursor is left at piece 2.
        if (first > 0)
            walkGrid(cursor, [&](std::int32_t, std::int32_t, std::int32_t) { return ++skipped < first; });
    } else {
        // A row past the last makes walkGrid() return at once; the rest of the offset is split
        // between stored quads and triangles.
        cursor.row = heights_.rows();
        cursor.loose = std::min(first - gridPieces_, normals_.size());
        cursor.triangle = first - gridPieces_ - cursor.loose;
    }
    cursor.index = first;
    const std::size_t quads = quadCount();
    while (count > 0) {
        const std::size_t from = cursor.index;
        const std::size_t n = fillNext(cursor, count, out);
        // Nothing is left from cursor.index on.
        if (n == 0)
            break;
        count -= n;
        // Moves out by the vertices of the pieces just written, as firstVertexOf() counts them.
        out += firstVertexOf(quads, from + n) - firstVertexOf(quads, from);
    }
}

std::size_t PreviewScene::fillNext(PieceCursor& cursor, std::size_t count, PreviewVertex* out) const
{
    const Point3D c = centre();
    std::size_t n = 0;
    if (gridPieces_ > 0 && count > 0) {
        walkGrid(cursor, [&](std::int32_t c0, std::int32_t c1, std::int32_t row) {
            // Four vertices to a quad, so piece n starts at out + 4 * n.
            writePiece(heights_.piece(c0, c1, row), c, out + 4 * n);
            return ++n < count;
        });
    }
    for (; n < count && cursor.loose < normals_.size(); ++n, ++cursor.loose)
        writeOutline(&corners_[12 * cursor.loose], normals_[cursor.loose], c, out + 4 * n);
    // Triangles take three vertices each, so next advances on its own from here.
    PreviewVertex* next = out + 4 * n;
    static constexpr int kInOrder[3] = {0, 1, 2};
    for (; n < count && cursor.triangle < triangleNormals_.size(); ++n, ++cursor.triangle, next += 3)
        writeCorners(&triangles_[9 * cursor.triangle], kInOrder, triangleNormals_[cursor.triangle],
                     c, next);
    cursor.index += n;
    return n;
}

void PreviewScene::writePiece(const Quad3D& q, const Point3D& centre, PreviewVertex* out) const
{
    // Through the same float corners as a piece kept one by one, so a piece
    // looks the same whichever way the scene holds it.
    float p[12];
    const Point3D* corners[4] = {&q.p1, &q.p2, &q.p3, &q.p4};
    for (int k = 0; k < 4; ++k) {
        p[3 * k + 0] = static_cast<float>(corners[k]->x);
        p[3 * k + 1] = static_cast<float>(corners[k]->y);
        p[3 * k + 2] = static_cast<float>(corners[k]->z);
    }
    const Point3D n = pieceNormal(q);
    writeOutline(p, {{toShortUnit(n.x), toShortUnit(n.y), toShortUnit(n.z)}}, centre, out);
}

void PreviewScene::writeOutline(const float* p, const Normal16& n, const Point3D& c,
                                PreviewVertex* out) const
{
    // Goes round the edge of the piece, never across a diagonal.
    static constexpr int kOutline[4] = {1, 3, 2, 0};  // P2, P4, P3, P1
    writeCorners(p, kOutline, n, c, out);
}

template <int Count>
void PreviewScene::writeCorners(const float* p, const int (&order)[Count], const Normal16& n,
                                const Point3D& c, PreviewVertex* out) const
{
    // The green of the corner drawn first: P2 of a piece, b of a triangle.
    const std::uint8_t green = toByteUnit(transparencyGreen(p[3 * order[0] + 2]));
    for (const int corner : order) {
        PreviewVertex& v = *out++;
        // Positions are made relative to the scene's centre.
        v.position[0] = static_cast<float>(p[3 * corner + 0] - c.x);
        v.position[1] = static_cast<float>(p[3 * corner + 1] - c.y);
        v.position[2] = static_cast<float>(p[3 * corner + 2] - c.z);
        v.normal[0] = n.n[0];
        v.normal[1] = n.n[1];
        v.normal[2] = n.n[2];
        v.unused = 0;
        // RGBA: only green, fully opaque.
        v.colour[0] = 0;
        v.colour[1] = green;
        v.colour[2] = 0;
        v.colour[3] = 255;
    }
}

std::int32_t PreviewScene::coarseStep() const
{
    // No coarse step while the relief is invalid or its recorded pieces stay within coarseLimit_.
    if (!heights_.valid() || heights_.pieces() <= coarseLimit_)
        return 0;
    return korvante::coarseStep(heights_.columns() - 1, heights_.rows() - 1, coarseLimit_);
}

bool PreviewScene::hasCoarseLevel() const
{
    return coarseStep() != 0 || triangleCount() > coarseLimit_;
}

const PreviewScene::Triangles& PreviewScene::coarseTriangles() const
{
    // Rebuilt only when revision_ has moved since the last build.
    if (coarseTrianglesRevision_ != revision_) {
        Triangles t;
        if (triangleCount() > coarseLimit_) {
            t.corners = korvante::coarseTriangles(triangles_, min_, max_, coarseLimit_);
            t.corners.shrink_to_fit();
            t.normals.reserve(t.corners.size() / 9);
            // The bound skips any tail shorter than nine floats.
            for (std::size_t i = 0; i + 9 <= t.corners.size(); i += 9) {
                // Stored as drawn, b a c.
                const float* p = &t.corners[i];
                const Point3D b{p[0], p[1], p[2]}, a{p[3], p[4], p[5]}, c{p[6], p[7], p[8]};
                // Uses a, b, c as addTriangle() does, so coarse triangles face the same way as the
                // full ones.
                const Point3D n = triangleNormal(a, b, c);
                t.normals.push_back({{toShortUnit(n.x), toShortUnit(n.y), toShortUnit(n.z)}});
            }
        }
        coarseTriangles_ = std::move(t);
        coarseTrianglesRevision_ = revision_;
    }
    return coarseTriangles_;
}

// Fills the cache ahead of the first draw that needs it.
void PreviewScene::prepareCoarseLevel() const { coarseTriangles(); }

std::size_t PreviewScene::coarseQuadCount() const
{
    if (!hasCoarseLevel())
        return 0;
    // Every path that leaves heights_ invalid first moves the grid pieces into normals_, so all
    // quads are there.
    if (!heights_.valid())
        return normals_.size();
    // Without a coarse step the relief's cells are drawn one by one.
    std::size_t n = loose_.size();
    // Relief pieces kept one by one were recorded in heights_ as well, so the coarse walk covers
    // them and only the loose surfaces are added.
    forEachCoarsePiece(heights_, std::max(coarseStep(), 1), [&n](const Quad3D&) { ++n; });
    return n;
}

std::size_t PreviewScene::coarsePieceCount() const
{
    if (!hasCoarseLevel())
        return 0;
    const bool many = triangleCount() > coarseLimit_;
    return coarseQuadCount() + (many ? coarseTriangles().normals.size() : triangleCount());
}

void PreviewScene::fillCoarseVertices(
    std::size_t chunk,
    const std::function<void(const PreviewVertex* vertices, std::size_t count)>& take) const
{
    if (!hasCoarseLevel() || chunk == 0)
        return;
    // Four vertices to a piece leaves room for quads and triangles alike; min() sizes the buffer
    // to what there is.
    std::vector<PreviewVertex> buffer(4 * std::min(chunk, coarsePieceCount()));
    std::size_t filled = 0;  // vertices
    std::size_t pieces = 0;
    auto flushIfFull = [&] {
        // A chunk counts pieces while filled counts vertices, since quads and triangles differ.
        if (++pieces == chunk) {
            take(buffer.data(), filled);
            filled = pieces = 0;
        }
    };
    const Point3D c = centre();
    if (heights_.valid()) {
        forEachCoarsePiece(heights_, std::max(coarseStep(), 1), [&](const Quad3D& q) {
            writePiece(q, c, &buffer[filled]);
            filled += 4;
            flushIfFull();
        });
        for (std::size_t i : loose_) {
            writeOutline(&corners_[12 * i], normals_[i], c, &buffer[filled]);
            filled += 4;
            flushIfFull();
        }
    } else {
        for (std::size_t i = 0; i < normals_.size(); ++i) {
            writeOutline(&corners_[12 * i], normals_[i], c, &buffer[filled]);
            filled += 4;
            flushIfFull();
        }
    }
    const bool many = triangleCount() > coarseLimit_;
    const std::vector<float>& corners = many ? coarseTriangles().corners : triangles_;
    const std::vector<Normal16>& normals = many ? coarseTriangles().normals : triangleNormals_;
    static constexpr int kInOrder[3] = {0, 1, 2};
    for (std::size_t i = 0; i < normals.size(); ++i) {
        writeCorners(&corners[9 * i], kInOrder, normals[i], c, &buffer[filled]);
        filled += 3;
        flushIfFull();
    }
    // Hands over the last, partial chunk.
    if (filled > 0)
        take(buffer.data(), filled);
}

void PreviewScene::clear()
{
    std::vector<float>().swap(corners_);
    std::vector<Normal16>().swap(normals_);
    heights_.clear();
    std::vector<std::size_t>().swap(loose_);
    std::vector<float>().swap(triangles_);
    std::vector<Normal16>().swap(triangleNormals_);
    coarseTriangles_ = {};
    // A value revision_ does not hold right after the increment below, so the cache is rebuilt.
    coarseTrianglesRevision_ = ~std::uint64_t{0};
    gridPieces_ = 0;
    gridOpen_ = false;
    min_ = max_ = Point3D{};
    // Counted up so that anything keyed on revision_ sees the emptied scene.
    ++revision_;
}

}  // namespace korvante
