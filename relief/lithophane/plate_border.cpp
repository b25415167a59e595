#include "relief/lithophane/plate_border.h"

#include <algorithm>
#include <map>
#include <utility>

#include "relief/lithophane/border_sink.h"
#include "relief/lithophane/plate_extras.h"

namespace korvante {

namespace {

class Builder {
public:
    Builder(const Plate& plate, std::uint32_t firstId) : p_(plate), sink_(plate, out_, firstId) {}

    PlateBorder build()
    {
        layOut();
        back();
        outerWalls();
        if (p_.framed) {
            frameFront();
            steps();
        }
        if (p_.tab)
            tab();
        if (p_.foot)
            buildFoot(p_, sink_, frontBottom_, backBottom_, outerS_, bottomT_);
        return std::move(out_);
    }

private:
    std::uint32_t add(const PlateShape::Station& station, double t, double w) { return sink_.add(station, t, w); }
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
    void strip(const Chain& upper, const Chain& lower) { sink_.strip(upper, lower); }
    bool sides() const { return !p_.wraps; }
    std::size_t last() const { return outerS_.size() - 1; }

    void layOut()
    {
        topT_ = p_.framed ? p_.topT : p_.rowT.front();
        bottomT_ = p_.framed ? p_.bottomT : p_.rowT.back();
        for (const OutlineStation& station : outlineStations(p_, bottomT_, topT_)) {
            outerS_.push_back(station.s);
            stationBottom_.push_back(station.bottom);
            stationTop_.push_back(station.top);
        }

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
                column.push_back({add(station, stationBottom_[k], 0.0), stationBottom_[k]});
                column.push_back({add(station, stationTop_[k], 0.0), stationTop_[k]});
            }
            backTop_.push_back(column.back().id);
            backBottom_.push_back(column.front().id);
            backColumns_.push_back(std::move(column));
        }
        for (std::size_t k = 0; k < outerS_.size(); ++k) {
            if (p_.framed) {
                const PlateShape::Station station = p_.shape.station(outerS_[k]);
                frontTop_.push_back(add(station, stationTop_[k], p_.frameThickness));
                frontBottom_.push_back(add(station, stationBottom_[k], p_.frameThickness));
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
        if (p_.tab) {
            // Left and right of the tab, which stands on the rest.
            const auto [first, last] = tabStations();
            const auto upTo = static_cast<std::ptrdiff_t>(first) + 1;
            const auto from = static_cast<std::ptrdiff_t>(last);
            strip(byIndex(Ids(frontTop_.begin(), frontTop_.begin() + upTo), true, false),
                  byIndex(Ids(backTop_.begin(), backTop_.begin() + upTo), true, false));
            strip(byIndex(Ids(frontTop_.begin() + from, frontTop_.end()), true, false),
                  byIndex(Ids(backTop_.begin() + from, backTop_.end()), true, false));
        } else {
            strip(byIndex(frontTop_, true, p_.wraps), byIndex(backTop_, true, p_.wraps));
        }
        if (!p_.foot)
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
        strip({{frontBottom_.front(), stationBottom_.front()}, {frontTop_.front(), stationTop_.front()}},
              leftInner);
        strip({{frontTop_.back(), -stationTop_.back()}, {frontBottom_.back(), -stationBottom_.back()}},
              rightInner);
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

    // The station of each point where the tab meets the upper edge.
    std::vector<std::size_t> tabStationList() const
    {
        std::vector<std::size_t> stations;
        for (double s : tabFootprint(p_)) {
            const auto at = std::lower_bound(outerS_.begin(), outerS_.end(), s);
            std::size_t k = static_cast<std::size_t>(at - outerS_.begin());
            if (k == outerS_.size() || (k > 0 && s - outerS_[k - 1] < outerS_[k] - s))
                --k;
            stations.push_back(k);
        }
        return stations;
    }
    std::pair<std::size_t, std::size_t> tabStations() const
    {
        const std::vector<std::size_t> stations = tabStationList();
        return {stations.front(), stations.back()};
    }

    void tab()
    {
        std::vector<std::size_t> at = tabStationList();
        const std::size_t first = at.front();
        for (std::size_t& k : at)
            k -= first;
        const auto from = static_cast<std::ptrdiff_t>(first);
        const auto to = from + static_cast<std::ptrdiff_t>(at.back()) + 1;
        buildTab(p_, sink_, Ids(frontTop_.begin() + from, frontTop_.begin() + to),
                 Ids(backTop_.begin() + from, backTop_.begin() + to), at);
    }

    const Plate& p_;
    PlateBorder out_;
    BorderSink sink_;
    std::vector<double> outerS_;
    std::vector<double> stationBottom_;
    std::vector<double> stationTop_;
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
