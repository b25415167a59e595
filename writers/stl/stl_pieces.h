#pragma once
// The pieces of a pass as the STL writers hand them to their formatting
// threads. A relief piece whose corners are exactly the values of the pass's
// tables goes as its origin in them (20 bytes, where its corners take 96 the
// pass thread would copy and the workers read again); any other piece (a box
// face) goes as its corners, so the bytes never depend on the tables.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "relief/quad.h"

namespace korvante {

// A copy of a pass's coordinate tables: the last pieces are formatted after
// the pass and its grid are gone.
class StlGrid {
public:
    void assign(const ReliefGrid& grid);

    // Whether the tables are known and hold ref's columns, rows and levels.
    bool contains(const PieceRef& ref) const
    {
        return known_ && ref.c0 >= 0 && ref.c1 >= 0 && ref.r >= 0 &&
               static_cast<std::size_t>(ref.c0) < x_.size() &&
               static_cast<std::size_t>(ref.c1) < x_.size() &&
               static_cast<std::size_t>(ref.r) + 1 < y_.size() && levelsInside(ref, z_.size());
    }

    // Whether the tables hold every piece of refs; one branch for them all.
    bool containsAll(std::span<const PieceRef> refs) const
    {
        const std::uint64_t columns = x_.size();
        const std::uint64_t rows = y_.size();
        // A negative index turns into one beyond 2^31, outside any table.
        auto index = [](std::int32_t i) { return std::uint64_t{static_cast<std::uint32_t>(i)}; };
        bool outside = !known_;
        // No sample exceeds the bits of all of them together: when those lie
        // inside the Z table every corner does, at one OR a piece. Only a
        // level count that is no power of two can need the exact test.
        std::uint64_t corners = 0;
        for (const PieceRef& ref : refs) {
            outside |= (index(ref.c0) >= columns) | (index(ref.c1) >= columns) |
                       (index(ref.r) + 1 >= rows);
            corners |= cornerWord(ref);
        }
        if (outside)
            return false;
        const std::uint64_t samples = (corners | corners >> 16 | corners >> 32 | corners >> 48) & 0xFFFF;
        if (samples < z_.size())
            return true;
        for (const PieceRef& ref : refs)
            if (!levelsInside(ref, z_.size()))
                return false;
        return true;
    }

    // Whether ref lies inside the tables and q's corners are the values it
    // names there.
    bool holds(const Quad3D& q, const PieceRef& ref) const
    {
        if (!contains(ref))
            return false;
        // Asked for every piece on the pass's thread: one branch, not twelve.
        const Quad3D t = corners(ref);
        return (q.p1.x == t.p1.x) & (q.p1.y == t.p1.y) & (q.p1.z == t.p1.z) &
               (q.p2.x == t.p2.x) & (q.p2.y == t.p2.y) & (q.p2.z == t.p2.z) &
               (q.p3.x == t.p3.x) & (q.p3.y == t.p3.y) & (q.p3.z == t.p3.z) &
               (q.p4.x == t.p4.x) & (q.p4.y == t.p4.y) & (q.p4.z == t.p4.z);
    }

    // The corners of a piece that holds() accepted.
    Quad3D corners(const PieceRef& ref) const
    {
        const double x0 = x_[static_cast<std::size_t>(ref.c0)];
        const double x1 = x_[static_cast<std::size_t>(ref.c1)];
        const double y0 = y_[static_cast<std::size_t>(ref.r)];
        const double y1 = y_[static_cast<std::size_t>(ref.r) + 1];
        return {{x0, y0, z_[ref.g1]}, {x1, y0, z_[ref.g2]}, {x0, y1, z_[ref.g3]}, {x1, y1, z_[ref.g4]}};
    }

    const std::vector<double>& x() const { return x_; }
    const std::vector<double>& y() const { return y_; }
    const std::vector<double>& z() const { return z_; }

private:
    // The four corner samples side by side in one word, read at once.
    static std::uint64_t cornerWord(const PieceRef& ref)
    {
        static_assert(offsetof(PieceRef, g4) == offsetof(PieceRef, g1) + 3 * sizeof(std::uint16_t));
        std::uint64_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(&ref) + offsetof(PieceRef, g1),
                    sizeof word);
        return word;
    }

    static bool levelsInside(const PieceRef& ref, std::size_t levels)
    {
        return (ref.g1 < levels) & (ref.g2 < levels) & (ref.g3 < levels) & (ref.g4 < levels);
    }

    bool known_ = false;
    std::vector<double> x_, y_;
    std::vector<double> z_;  // by level
};

// One job of pieces in the pass's order: relief pieces by origin, the others
// by corners. Pushed into by OrderedFormatting.
class StlPieceBatch {
public:
    void push_back(const PieceRef& ref) { items_.push_back(ref); }
    void append(std::span<const PieceRef> refs) { items_.insert(items_.end(), refs.begin(), refs.end()); }
    void push_back(const Quad3D& q)
    {
        PieceRef other;
        other.c0 = -1;  // no column: r numbers the piece in others_
        other.r = static_cast<std::int32_t>(others_.size());
        items_.push_back(other);
        others_.push_back(q);
    }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void reserve(std::size_t n) { items_.reserve(n); }
    void clear()
    {
        items_.clear();
        others_.clear();
    }

    // relief(ref) or other(corners) for each piece in turn.
    template <class Relief, class Other>
    void forEach(Relief relief, Other other) const
    {
        for (const PieceRef& item : items_) {
            if (item.c0 >= 0)
                relief(item);
            else
                other(others_[static_cast<std::size_t>(item.r)]);
        }
    }

private:
    std::vector<PieceRef> items_;
    std::vector<Quad3D> others_;
};

}  // namespace korvante
