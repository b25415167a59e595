#include "writers/stl/stl_ascii_writer.h"

#include <cstring>

#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_facets.h"
#include "writers/stl/stl_number.h"

namespace korvante {

namespace {

// One block plus the overrun of the whole-slot copies.
constexpr std::size_t kReserve = kStlAsciiBlockMaxChars + 64;

char* Put(char* p, const char* text, std::size_t n)
{
    std::memcpy(p, text, n);
    return p + n;
}

}  // namespace

StlAsciiWriter::StlAsciiWriter(std::ostream& out, int stellen) : stellen_(stellen), output_(out)
{
}

StlAsciiWriter::TText StlAsciiWriter::Format(const char* before, double v,
                                             const char* after) const
{
    TText t{};
    char* p = Put(t.Chars, before, std::strlen(before));
    p += FormatStlNumber(p, v, stellen_);
    p = Put(p, after, std::strlen(after));
    t.Length = static_cast<std::uint8_t>(p - t.Chars);
    return t;
}

void StlAsciiWriter::BeginPass(const TReliefGrid& grid)
{
    grid_ = &grid;
    x_.clear();
    y_.clear();
    z_.clear();
    x_.reserve(grid.X.size());
    y_.reserve(grid.Y.size());
    for (double x : grid.X)
        x_.push_back(Format("vertex ", x, " "));
    for (double y : grid.Y)
        y_.push_back(Format("", y, " "));
    for (double z : grid.Z)
        z_.push_back(Format("", z, "\r\n"));
}

void StlAsciiWriter::AddSurface(const TQuad3D& q)
{
    char* p = output_.Reserve(kReserve);
    output_.Commit(StlAsciiFacetBlock(p, q, stellen_));
}

bool StlAsciiWriter::MatchesGrid(const TQuad3D& q, const TPieceRef& ref) const
{
    // The texts are used only when they are exactly q's numbers; anything
    // else takes the plain way, so the bytes never depend on the tables.
    if (grid_ == nullptr || ref.C0 < 0 || ref.C1 < 0 || ref.R < 0 ||
        static_cast<std::size_t>(ref.C0) >= x_.size() ||
        static_cast<std::size_t>(ref.C1) >= x_.size() ||
        static_cast<std::size_t>(ref.R) + 1 >= y_.size())
        return false;
    const TReliefGrid& g = *grid_;
    const double x0 = g.X[ref.C0], x1 = g.X[ref.C1];
    const double y0 = g.Y[ref.R], y1 = g.Y[ref.R + 1];
    return q.P1.X == x0 && q.P1.Y == y0 && q.P1.Z == g.Z[ref.G1] &&  //
           q.P2.X == x1 && q.P2.Y == y0 && q.P2.Z == g.Z[ref.G2] &&  //
           q.P3.X == x0 && q.P3.Y == y1 && q.P3.Z == g.Z[ref.G3] &&  //
           q.P4.X == x1 && q.P4.Y == y1 && q.P4.Z == g.Z[ref.G4];
}

char* StlAsciiWriter::PutNormal(char* p, const TPoint3D& n)
{
    // Compared by value: -0.0 and 0.0 print alike, so sharing the text is safe.
    if (lastNormalLength_ == 0 || n.X != lastNormal_.X || n.Y != lastNormal_.Y ||
        n.Z != lastNormal_.Z) {
        char* t = Put(lastNormalText_, "facet normal ", 13);
        t += FormatStlNumber(t, n.X, stellen_);
        *t++ = ' ';
        t += FormatStlNumber(t, n.Y, stellen_);
        *t++ = ' ';
        t += FormatStlNumber(t, n.Z, stellen_);
        t = Put(t, "\r\nouter loop \r\n", 15);
        lastNormal_ = n;
        lastNormalLength_ = static_cast<std::size_t>(t - lastNormalText_);
    }
    return Put(p, lastNormalText_, lastNormalLength_);
}

void StlAsciiWriter::AddReliefPiece(const TQuad3D& q, const TPieceRef& ref)
{
    if (!MatchesGrid(q, ref)) {
        AddSurface(q);
        return;
    }
    const TText& x0 = x_[ref.C0];
    const TText& x1 = x_[ref.C1];
    const TText& y0 = y_[ref.R];
    const TText& y1 = y_[ref.R + 1];
    auto vertex = [](char* p, const TText& x, const TText& y, const TText& z) {
        std::memcpy(p, x.Chars, sizeof(TText));
        p += x.Length;
        std::memcpy(p, y.Chars, sizeof(TText));
        p += y.Length;
        std::memcpy(p, z.Chars, sizeof(TText));
        return p + z.Length;
    };
    static constexpr char kEnd[] = "endloop\r\nendfacet\r\n";

    char* const begin = output_.Reserve(kReserve);
    char* p = PutNormal(begin, FacetNormal(q.P1, q.P3, q.P4));
    p = vertex(p, x0, y0, z_[ref.G1]);
    p = vertex(p, x0, y1, z_[ref.G3]);
    p = vertex(p, x1, y1, z_[ref.G4]);
    p = Put(p, kEnd, sizeof kEnd - 1);
    p = PutNormal(p, FacetNormal(q.P1, q.P4, q.P2));
    p = vertex(p, x0, y0, z_[ref.G1]);
    p = vertex(p, x1, y1, z_[ref.G4]);
    p = vertex(p, x1, y0, z_[ref.G2]);
    p = Put(p, kEnd, sizeof kEnd - 1);
    output_.Commit(static_cast<std::size_t>(p - begin));
    ++preformatted_;
}

}  // namespace korvante
