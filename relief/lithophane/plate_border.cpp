#include "relief/lithophane/plate_border.h"

#include <algorithm>
#include <map>
#include <utility>

#include "relief/lithophane/zipper.h"

namespace korvante {

namespace {

using Ids = std::vector<std::uint32_t>;
using Chain = std::vector<ChainVertex>;

// Chains that lie side by side position for position take their index as
// key; wrapping repeats the first vertex at the end, closing a cylinder.
Chain byIndex(Ids ids, bool reversed, bool wrap)
{
    if (reversed)
        std::reverse(ids.begin(), ids.end());
    if (wrap)
        ids.push_back(ids.front());
    Chain chain;
    for (std::size_t i = 0; i < ids.size(); ++i)
        chain.push_back({ids[i], static_cast<double>(i)});
    return chain;
}

class Builder {
public:
    Builder(const Plate& plate, std::uint32_t firstId) : p_(plate), next_(firstId), up_(plate.shape.up()) {}

    PlateBorder build()
    {
        layOut();
        back();
        outerWalls();
        if (p_.framed) {
            frameFront();
            steps();
        }
        return std::move(out_);
    }

private:
    std::uint32_t add(const PlateShape::Station& station, double t, double w)
    {
        out_.points.push_back(PlateShape::at(station, up_, t, w));
        return next_++;
    }
    std::uint32_t pixel(std::int32_t r, std::int32_t c) const
    {
        return static_cast<std::uint32_t>(r) * static_cast<std::uint32_t>(p_.width) +
               static_cast<std::uint32_t>(c);
    }
    // The frame's inner edge at a pixel of the picture's edge: the pixel
    // itself where it is as thick as the frame, so no wall of no height is made.
    std::uint32_t inner(std::int32_t r, std::int32_t c)
    {
        if (p_.thickness(r, c) == p_.frameThickness)
            return pixel(r, c);
        const auto [it, added] = inner_.try_emplace({r, c}, 0);
        if (added)
            it->second = add(p_.shape.station(p_.columnS[static_cast<std::size_t>(c)]),
                             p_.rowT[static_cast<std::size_t>(r)], p_.frameThickness);
        return it->second;
    }
    void strip(const Chain& upper, const Chain& lower)
    {
        zip(upper, lower, [this](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            out_.triangles.push_back({a, b, c});
        });
    }
    bool sides() const { return !p_.wraps; }
    std::size_t last() const { return outerS_.size() - 1; }

    void layOut()
    {
        if (p_.framed && !p_.wraps)
            outerS_.push_back(p_.lowS);
        outerS_.insert(outerS_.end(), p_.columnS.begin(), p_.columnS.end());
        if (p_.framed && !p_.wraps)
            outerS_.push_back(p_.highS);
        topT_ = p_.framed ? p_.topT : p_.rowT.front();
        bottomT_ = p_.framed ? p_.bottomT : p_.rowT.back();

        // The back runs straight along t, so it needs its vertices only where
        // the walls meet it: at the ends, and down the side walls of a
        // picture without frame, whose every row reaches the back.
        for (std::size_t k = 0; k < outerS_.size(); ++k) {
            const PlateShape::Station station = p_.shape.station(outerS_[k]);
            Chain column;
            if (sides() && !p_.framed && (k == 0 || k == last())) {
                for (std::int32_t r = p_.height - 1; r >= 0; --r)
                    column.push_back({add(station, p_.rowT[static_cast<std::size_t>(r)], 0.0),
                                      p_.rowT[static_cast<std::size_t>(r)]});
            } else {
                column.push_back({add(station, bottomT_, 0.0), bottomT_});
                column.push_back({add(station, topT_, 0.0), topT_});
            }
            backTop_.push_back(column.back().id);
            backBottom_.push_back(column.front().id);
            backColumns_.push_back(std::move(column));
        }
        for (std::size_t k = 0; k < outerS_.size(); ++k) {
            if (p_.framed) {
                const PlateShape::Station station = p_.shape.station(outerS_[k]);
                frontTop_.push_back(add(station, topT_, p_.frameThickness));
                frontBottom_.push_back(add(station, bottomT_, p_.frameThickness));
            } else {
                frontTop_.push_back(pixel(0, static_cast<std::int32_t>(k)));
                frontBottom_.push_back(pixel(p_.height - 1, static_cast<std::int32_t>(k)));
            }
        }
    }

    // Seen from behind with s up and t to the right, each column lies above
    // the one before it.
    void back()
    {
        for (std::size_t k = 0; k + 1 < backColumns_.size(); ++k)
            strip(backColumns_[k + 1], backColumns_[k]);
        if (p_.wraps)
            strip(backColumns_.front(), backColumns_.back());
    }

    void outerWalls()
    {
        // Seen from above the top wall has s to the left, from below the
        // bottom wall to the right.
        strip(byIndex(frontTop_, true, p_.wraps), byIndex(backTop_, true, p_.wraps));
        strip(byIndex(frontBottom_, false, p_.wraps), byIndex(backBottom_, false, p_.wraps));
        if (!sides())
            return;
        // Seen from the left, t falls to the right; seen from the right it rises.
        Ids left;
        Ids right;
        if (p_.framed) {
            left = {frontTop_.front(), frontBottom_.front()};
            right = {frontBottom_.back(), frontTop_.back()};
        } else {
            for (std::int32_t r = 0; r < p_.height; ++r)
                left.push_back(pixel(r, 0));
            for (std::int32_t r = p_.height - 1; r >= 0; --r)
                right.push_back(pixel(r, p_.width - 1));
        }
        Ids backLeft;
        for (const ChainVertex& v : backColumns_.front())
            backLeft.push_back(v.id);
        Ids backRight;
        for (const ChainVertex& v : backColumns_.back())
            backRight.push_back(v.id);
        strip(byIndex(left, false, false), byIndex(backLeft, true, false));
        strip(byIndex(right, false, false), byIndex(backRight, false, false));
    }

    // The frame's face between its outer edge and the picture's, seen from
    // the front (s to the right, t up).
    void frameFront()
    {
        Ids topInner;
        Ids bottomInner;
        for (std::int32_t c = 0; c < p_.width; ++c) {
            topInner.push_back(inner(0, c));
            bottomInner.push_back(inner(p_.height - 1, c));
        }
        if (p_.wraps) {
            strip(byIndex(frontTop_, false, true), byIndex(topInner, false, true));
            strip(byIndex(bottomInner, false, true), byIndex(frontBottom_, false, true));
            return;
        }
        auto keyed = [](const Ids& ids, const std::vector<double>& keys) {
            Chain chain;
            for (std::size_t i = 0; i < ids.size(); ++i)
                chain.push_back({ids[i], keys[i]});
            return chain;
        };
        strip(keyed(frontTop_, outerS_), keyed(topInner, p_.columnS));
        strip(keyed(bottomInner, p_.columnS), keyed(frontBottom_, outerS_));
        // The side bands, turned a quarter so their outer edge is above.
        Chain leftInner;
        Chain rightInner;
        for (std::int32_t r = 0; r < p_.height; ++r) {
            const double t = p_.rowT[static_cast<std::size_t>(r)];
            leftInner.push_back({inner(r, 0), t});
            rightInner.push_back({inner(r, p_.width - 1), -t});
        }
        std::reverse(leftInner.begin(), leftInner.end());
        strip({{frontBottom_.front(), bottomT_}, {frontTop_.front(), topT_}}, leftInner);
        strip({{frontTop_.back(), -topT_}, {frontBottom_.back(), -bottomT_}}, rightInner);
    }

    // The steps between the frame and the picture's edge face the lower side.
    void steps()
    {
        const bool high = p_.frameHigh;
        auto edge = [&](bool alongRow, std::int32_t line, bool reversed) {
            Ids upper;
            Ids lower;
            const std::int32_t n = alongRow ? p_.width : p_.height;
            for (std::int32_t k = 0; k < n; ++k) {
                const std::int32_t r = alongRow ? line : k;
                const std::int32_t c = alongRow ? k : line;
                const std::uint32_t framePoint = inner(r, c);
                upper.push_back(high ? framePoint : pixel(r, c));
                lower.push_back(high ? pixel(r, c) : framePoint);
            }
            const bool wrap = alongRow && p_.wraps;
            strip(byIndex(upper, reversed, wrap), byIndex(lower, reversed, wrap));
        };
        // Facing up (+t) s runs to the left, facing down to the right; facing
        // left (-s) the rows run to the right, facing right to the left.
        edge(true, 0, !high);
        edge(true, p_.height - 1, high);
        if (!sides())
            return;
        edge(false, 0, high);
        edge(false, p_.width - 1, !high);
    }

    const Plate& p_;
    std::uint32_t next_;
    Point3D up_;
    PlateBorder out_;
    std::vector<double> outerS_;
    double topT_ = 0.0;
    double bottomT_ = 0.0;
    std::vector<Chain> backColumns_;
    Ids backTop_;
    Ids backBottom_;
    Ids frontTop_;
    Ids frontBottom_;
    std::map<std::pair<std::int32_t, std::int32_t>, std::uint32_t> inner_;
};

}  // namespace

PlateBorder buildPlateBorder(const Plate& plate, std::uint32_t firstId)
{
    return Builder(plate, firstId).build();
}

}  // namespace korvante
