#include "writers/stl/stl_ascii_writer.h"

#include <cstring>

#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_facets.h"
#include "writers/stl/stl_number.h"

namespace korvante {

namespace {

// One block plus the overrun of the whole-slot copies.
constexpr std::size_t kReserve = kStlAsciiBlockMaxChars + 64;

char* put(char* p, const char* text, std::size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

}  // namespace

StlAsciiWriter::StlAsciiWriter(std::ostream& out, int decimals) : decimals_(decimals), output_(out)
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
    grid_ = &grid;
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

void StlAsciiWriter::addSurface(const Quad3D& q)
{
    char* p = output_.reserve(kReserve);
    output_.commit(stlAsciiFacetBlock(p, q, decimals_));
}

bool StlAsciiWriter::matchesGrid(const Quad3D& q, const PieceRef& ref) const
{
    // The texts are used only when they are exactly q's numbers; anything
    // else takes the plain way, so the bytes never depend on the tables.
    if (grid_ == nullptr || ref.c0 < 0 || ref.c1 < 0 || ref.r < 0 ||
        static_cast<std::size_t>(ref.c0) >= x_.size() ||
        static_cast<std::size_t>(ref.c1) >= x_.size() ||
        static_cast<std::size_t>(ref.r) + 1 >= y_.size())
        return false;
    const ReliefGrid& g = *grid_;
    const double x0 = g.x[ref.c0], x1 = g.x[ref.c1];
    const double y0 = g.y[ref.r], y1 = g.y[ref.r + 1];
    return q.p1.x == x0 && q.p1.y == y0 && q.p1.z == g.z[ref.g1] &&  //
           q.p2.x == x1 && q.p2.y == y0 && q.p2.z == g.z[ref.g2] &&  //
           q.p3.x == x0 && q.p3.y == y1 && q.p3.z == g.z[ref.g3] &&  //
           q.p4.x == x1 && q.p4.y == y1 && q.p4.z == g.z[ref.g4];
}

char* StlAsciiWriter::putNormal(char* p, const Point3D& n)
{
    // Compared by value: -0.0 and 0.0 print alike, so sharing the text is safe.
    if (lastNormalLength_ == 0 || n.x != lastNormal_.x || n.y != lastNormal_.y ||
        n.z != lastNormal_.z) {
        char* t = put(lastNormalText_, "facet normal ", 13);
        t += formatStlNumber(t, n.x, decimals_);
        *t++ = ' ';
        t += formatStlNumber(t, n.y, decimals_);
        *t++ = ' ';
        t += formatStlNumber(t, n.z, decimals_);
        t = put(t, "\r\nouter loop \r\n", 15);
        lastNormal_ = n;
        lastNormalLength_ = static_cast<std::size_t>(t - lastNormalText_);
    }
    return put(p, lastNormalText_, lastNormalLength_);
}

void StlAsciiWriter::addReliefPiece(const Quad3D& q, const PieceRef& ref)
{
    if (!matchesGrid(q, ref)) {
        addSurface(q);
        return;
    }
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

    char* const begin = output_.reserve(kReserve);
    char* p = putNormal(begin, facetNormal(q.p1, q.p3, q.p4));
    p = vertex(p, x0, y0, z_[ref.g1]);
    p = vertex(p, x0, y1, z_[ref.g3]);
    p = vertex(p, x1, y1, z_[ref.g4]);
    p = put(p, kEnd, sizeof kEnd - 1);
    p = putNormal(p, facetNormal(q.p1, q.p4, q.p2));
    p = vertex(p, x0, y0, z_[ref.g1]);
    p = vertex(p, x1, y1, z_[ref.g4]);
    p = vertex(p, x1, y0, z_[ref.g2]);
    p = put(p, kEnd, sizeof kEnd - 1);
    output_.commit(static_cast<std::size_t>(p - begin));
    ++preformatted_;
}

}  // namespace korvante
