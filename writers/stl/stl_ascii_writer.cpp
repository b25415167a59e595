#include "writers/stl/stl_ascii_writer.h"

#include <cstring>

#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_facets.h"
#include "writers/stl/stl_number.h"

namespace korvante {

namespace {

// One block plus the overrun of the whole-slot copies.
constexpr std::size_t kReserve = kStlAsciiBlockMaxChars + 64;

// Pieces a batch: its text (1.6 MB at 4 decimals) outgrows the file's buffer
// and goes to the file without another copy.
constexpr std::size_t kBatchPieces = 4096;

char* put(char* p, const char* text, std::size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

}  // namespace

StlAsciiWriter::StlAsciiWriter(std::ostream& out, int decimals)
    : decimals_(decimals),
      out_(out),
      batches_([this](const std::vector<Piece>& pieces, Chars& text,
                      unsigned worker) { formatBatch(pieces, text, worker); },
               [this](Chars& text) {
                   out_.write(text.bytes.get(), static_cast<std::streamsize>(text.size));
               },
               2, kBatchPieces)
{
}

StlAsciiWriter::Text StlAsciiWriter::format(const char* before, double v,
                                             const char* after) const
{
    Text t{};
    char* p = put(t.chars, before, std::strlen(before));
    p += formatStlNumber(p, v, decimals_);
    p = put(p, after, std::strlen(after));
    t.length = static_cast<std::uint8_t>(p - t.chars);
    return t;
}

void StlAsciiWriter::beginPass(const ReliefGrid& grid)
{
    // Copies: the last pieces are formatted after the pass and its grid are gone.
    gridKnown_ = true;
    gridX_ = grid.x;
    gridY_ = grid.y;
    gridZ_ = grid.z;
    x_.clear();
    y_.clear();
    z_.clear();
    x_.reserve(grid.x.size());
    y_.reserve(grid.y.size());
    for (double x : grid.x)
        x_.push_back(format("vertex ", x, " "));
    for (double y : grid.y)
        y_.push_back(format("", y, " "));
    for (double z : grid.z)
        z_.push_back(format("", z, "\r\n"));
}

void StlAsciiWriter::addSurface(const Quad3D& q) { batches_.add(Piece{q, PieceRef{}, false}); }

void StlAsciiWriter::addReliefPiece(const Quad3D& q, const PieceRef& ref)
{
    batches_.add(Piece{q, ref, true});
}

bool StlAsciiWriter::matchesGrid(const Quad3D& q, const PieceRef& ref) const
{
    // The texts are used only when they are exactly q's numbers; anything
    // else takes the plain way, so the bytes never depend on the tables.
    if (!gridKnown_ || ref.c0 < 0 || ref.c1 < 0 || ref.r < 0 ||
        static_cast<std::size_t>(ref.c0) >= x_.size() ||
        static_cast<std::size_t>(ref.c1) >= x_.size() ||
        static_cast<std::size_t>(ref.r) + 1 >= y_.size())
        return false;
    const double x0 = gridX_[ref.c0], x1 = gridX_[ref.c1];
    const double y0 = gridY_[ref.r], y1 = gridY_[ref.r + 1];
    return q.p1.x == x0 && q.p1.y == y0 && q.p1.z == gridZ_[ref.g1] &&  //
           q.p2.x == x1 && q.p2.y == y0 && q.p2.z == gridZ_[ref.g2] &&  //
           q.p3.x == x0 && q.p3.y == y1 && q.p3.z == gridZ_[ref.g3] &&  //
           q.p4.x == x1 && q.p4.y == y1 && q.p4.z == gridZ_[ref.g4];
}

char* StlAsciiWriter::putNormal(char* p, const Point3D& n, Worker& w) const
{
    // Compared by value: -0.0 and 0.0 print alike, so sharing the text is safe.
    if (w.lastNormalLength == 0 || n.x != w.lastNormal.x || n.y != w.lastNormal.y ||
        n.z != w.lastNormal.z) {
        char* t = put(w.lastNormalText, "facet normal ", 13);
        t += formatStlNumbers(t, n.x, n.y, n.z, decimals_);
        t = put(t, "\r\nouter loop \r\n", 15);
        w.lastNormal = n;
        w.lastNormalLength = static_cast<std::size_t>(t - w.lastNormalText);
    }
    return put(p, w.lastNormalText, w.lastNormalLength);
}

char* StlAsciiWriter::putReliefPiece(char* p, const Quad3D& q, const PieceRef& ref,
                                     Worker& w) const
{
    const Text& x0 = x_[ref.c0];
    const Text& x1 = x_[ref.c1];
    const Text& y0 = y_[ref.r];
    const Text& y1 = y_[ref.r + 1];
    auto vertex = [](char* p, const Text& x, const Text& y, const Text& z) {
        std::memcpy(p, x.chars, sizeof(Text));
        p += x.length;
        std::memcpy(p, y.chars, sizeof(Text));
        p += y.length;
        std::memcpy(p, z.chars, sizeof(Text));
        return p + z.length;
    };
    static constexpr char kEnd[] = "endloop\r\nendfacet\r\n";

    p = putNormal(p, facetNormal(q.p1, q.p3, q.p4), w);
    p = vertex(p, x0, y0, z_[ref.g1]);
    p = vertex(p, x0, y1, z_[ref.g3]);
    p = vertex(p, x1, y1, z_[ref.g4]);
    p = put(p, kEnd, sizeof kEnd - 1);
    p = putNormal(p, facetNormal(q.p1, q.p4, q.p2), w);
    p = vertex(p, x0, y0, z_[ref.g1]);
    p = vertex(p, x1, y1, z_[ref.g4]);
    p = vertex(p, x1, y0, z_[ref.g2]);
    p = put(p, kEnd, sizeof kEnd - 1);
    ++w.preformatted;
    return p;
}

void StlAsciiWriter::formatBatch(const std::vector<Piece>& pieces, Chars& text, unsigned worker)
{
    Worker& w = workers_[static_cast<std::size_t>(worker)];
    const std::size_t room = pieces.size() * kReserve;
    if (text.capacity < room) {
        text.bytes.reset(new char[room]);
        text.capacity = room;
    }
    char* const begin = text.bytes.get();
    char* p = begin;
    for (const Piece& piece : pieces) {
        if (piece.relief && matchesGrid(piece.q, piece.ref))
            p = putReliefPiece(p, piece.q, piece.ref, w);
        else
            p += stlAsciiFacetBlock(p, piece.q, decimals_);
    }
    text.size = static_cast<std::size_t>(p - begin);
}

}  // namespace korvante
