/*
 * Turns relief pieces into STL ASCII text on two formatting workers. beginPass formats every
 * coordinate of the pass's grid once into 32-byte texts. The add calls queue either a reference
 * into those tables or a plain Quad3D. formatBatch, run by OrderedFormatting for worker 0 or 1,
 * fills one batch's buffer, and the write callback sends finished buffers to the stream. Each
 * worker keeps its own normal cache and piece counter.
 */
#include "writers/stl/stl_ascii_writer.h"

#include <cstring>

#include "relief/errors.h"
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
      batches_([this](const StlPieceBatch& pieces, Chars& text,
                      unsigned worker) { formatBatch(pieces, text, worker); },
               [this](Chars& text) {
                   // Only the formatted size is written, not the buffer's capacity.
                   out_.write(text.bytes.get(), static_cast<std::streamsize>(text.size));
               },
               2, kBatchPieces)
{
}

StlAsciiWriter::Text StlAsciiWriter::format(const char* before, double v,
                                             const char* after) const
{
    // Zero-initialised, so the full 32-byte copies in putReliefPiece move defined bytes past
    // length.
    Text t{};
    char* p = put(t.chars, before, std::strlen(before));
    p += formatStlNumber(p, v, decimals_);
    p = put(p, after, std::strlen(after));
    t.length = static_cast<std::uint8_t>(p - t.chars);
    return t;
}

void StlAsciiWriter::beginPass(const ReliefGrid& grid)
{
    // Each pass replaces the tables; the indices of a PieceRef refer to this grid's x, y and z.
    grid_.assign(grid);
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

void StlAsciiWriter::addSurface(const Quad3D& q) { batches_.add(q); }

void StlAsciiWriter::addReliefPiece(const Quad3D& q, const PieceRef& ref)
{
    // The texts are used only when they are exactly q's numbers; anything
    // else takes the plain way, so the bytes never depend on the tables.
    if (grid_.holds(q, ref))
        batches_.add(ref);
    else
        batches_.add(q);
}

void StlAsciiWriter::addReliefRow(std::span<const PieceRef> refs)
{
    // A row is added without per-piece checks, so all its indices are checked here at once; one
    // outside the tables is a programming error, not bad input.
    if (!grid_.containsAll(refs))
        throw LogicError("a relief piece outside the pass's tables");
    batches_.addAll(refs);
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
    // The cached text holds both the "facet normal" line and the "outer loop" line.
    return put(p, w.lastNormalText, w.lastNormalLength);
}

char* StlAsciiWriter::putReliefPiece(char* p, const PieceRef& ref, Worker& w) const
{
    const Text& x0 = x_[ref.c0];
    const Text& x1 = x_[ref.c1];
    const Text& y0 = y_[ref.r];
    const Text& y1 = y_[ref.r + 1];
    // Each copy moves the whole 32-byte slot but advances only by the text's length, so the next
    // copy overwrites the tail. The last copy can spill up to 31 bytes past the text, which the 64
    // spare bytes of kReserve take.
    auto vertex = [](char* p, const Text& x, const Text& y, const Text& z) {
        std::memcpy(p, x.chars, sizeof(Text));
        p += x.length;
        std::memcpy(p, y.chars, sizeof(Text));
        p += y.length;
        std::memcpy(p, z.chars, sizeof(Text));
        return p + z.length;
    };
    static constexpr char kEnd[] = "endloop\r\nendfacet\r\n";

    Point3D a, b;
    stlPieceNormals(grid_.corners(ref), a, b);
    p = putNormal(p, a, w);
    // Facet A runs P1, P3, P4 and facet B runs P1, P4, P2, as putStlPieceRecords orders them. g1
    // to g4 are the heights at (x0,y0), (x1,y0), (x0,y1) and (x1,y1).
    p = vertex(p, x0, y0, z_[ref.g1]);
    p = vertex(p, x0, y1, z_[ref.g3]);
    p = vertex(p, x1, y1, z_[ref.g4]);
    p = put(p, kEnd, sizeof kEnd - 1);
    p = putNormal(p, b, w);
    p = vertex(p, x0, y0, z_[ref.g1]);
    p = vertex(p, x1, y1, z_[ref.g4]);
    p = vertex(p, x1, y0, z_[ref.g2]);
    p = put(p, kEnd, sizeof kEnd - 1);
    // Each worker has its own counter, so no lock is needed; preformattedPieces adds the two.
    ++w.preformatted;
    return p;
}

void StlAsciiWriter::formatBatch(const StlPieceBatch& pieces, Chars& text, unsigned worker)
{
    Worker& w = workers_[static_cast<std::size_t>(worker)];
    // The buffer grows only when a batch needs more and is kept for later batches. With kReserve =
    // 2 * (65 + 13 + 177 + 9 + 10) + 64 = 612, a full batch of 4096 pieces reserves 2,506,752
    // bytes.
    const std::size_t room = pieces.size() * kReserve;
    if (text.capacity < room) {
        text.bytes.reset(new char[room]);
        text.capacity = room;
    }
    char* const begin = text.bytes.get();
    char* p = begin;
    // References take the table path and plain quads the number-by-number path; both append at p.
    pieces.forEach([&](const PieceRef& ref) { p = putReliefPiece(p, ref, w); },
                   [&](const Quad3D& q) { p += stlAsciiFacetBlock(p, q, decimals_); });
    text.size = static_cast<std::size_t>(p - begin);
}

}  // namespace korvante
