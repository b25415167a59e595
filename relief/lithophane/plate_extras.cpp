#include "relief/lithophane/plate_extras.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvante {

namespace {

// A quarter circle in this many pieces strays from the true arc by at most
// an eight-hundredth of its radius.
constexpr int kArcPieces = 16;
// The hole and the tab's outline in as many pieces round; the tab's lower
// edge, which stands on the panel, runs from the eighth at 225 degrees to
// the one at 315.
constexpr int kTabPieces = 32;
constexpr int kTabLowFirst = 20;
constexpr int kTabLowLast = 28;

double angleOf(int i) { return 2.0 * std::numbers::pi * i / kTabPieces; }

}  // namespace

std::vector<double> tabFootprint(const Plate& plate)
{
    const Plate::Tab& tab = *plate.tab;
    std::vector<double> s;
    for (int i = kTabLowFirst; i <= kTabLowLast; ++i) {
        const double a = angleOf(i);
        // Along the lower edge of the half square round the hole.
        s.push_back(i == kTabLowFirst ? tab.centreS - tab.halfWidth
                    : i == kTabLowLast ? tab.centreS + tab.halfWidth
                                       : tab.centreS + tab.halfWidth * std::cos(a) / -std::sin(a));
    }
    return s;
}

std::vector<OutlineStation> outlineStations(const Plate& plate, double bottom, double top)
{
    std::vector<OutlineStation> stations;
    if (!plate.framed || plate.wraps) {
        for (double s : plate.columnS)
            stations.push_back({s, bottom, top});
        return stations;
    }
    const double r = plate.cornerRadius;
    const double lowInset = plate.roundLowerCorners ? 1.0 : 0.0;
    // The left corners' arcs, from the left edge to the top and bottom
    // edges; the right ones mirror them.
    std::vector<OutlineStation> arc;
    if (r > 0.0) {
        for (int i = 0; i < kArcPieces; ++i) {
            const double a = 0.5 * std::numbers::pi * i / kArcPieces;
            const double inset = r - r * std::sin(a);
            arc.push_back({r - r * std::cos(a), bottom + lowInset * inset, top - inset});
        }
        arc.push_back({r, bottom, top});
    } else {
        arc.push_back({0.0, bottom, top});
    }
    for (const OutlineStation& a : arc)
        stations.push_back({plate.lowS + a.s, a.bottom, a.top});
    std::vector<double> inner(plate.columnS.begin(), plate.columnS.end());
    if (plate.tab) {
        const std::vector<double> tab = tabFootprint(plate);
        inner.insert(inner.end(), tab.begin(), tab.end());
        std::sort(inner.begin(), inner.end());
    }
    for (double s : inner)
        stations.push_back({s, bottom, top});
    for (auto a = arc.rbegin(); a != arc.rend(); ++a)
        stations.push_back({plate.highS - a->s, a->bottom, a->top});
    // The arc's end may fall on the first column (a radius as large as the
    // frame), and the tab's on a column: one station each.
    const double close = 1e-9 * (plate.highS - plate.lowS);
    std::vector<OutlineStation> kept;
    for (const OutlineStation& station : stations)
        if (kept.empty() || station.s - kept.back().s > close)
            kept.push_back(station);
    return kept;
}

void buildTab(const Plate& plate, BorderSink& sink, const Ids& front, const Ids& back,
              const std::vector<std::size_t>& footprintAt)
{
    const Plate::Tab& tab = *plate.tab;
    const double centreT = plate.topT + tab.halfWidth;
    const double thick = plate.frameThickness;
    Ids outerFront(kTabPieces);
    Ids outerBack(kTabPieces);
    Ids holeFront(kTabPieces);
    Ids holeBack(kTabPieces);
    for (int i = 0; i < kTabPieces; ++i) {
        const double a = angleOf(i);
        const double c = std::cos(a);
        const double n = std::sin(a);
        const double hs = tab.centreS + tab.holeRadius * c;
        const double ht = centreT + tab.holeRadius * n;
        holeFront[static_cast<std::size_t>(i)] = sink.add(hs, ht, thick);
        holeBack[static_cast<std::size_t>(i)] = sink.add(hs, ht, 0.0);
        if (i >= kTabLowFirst && i <= kTabLowLast) {
            const std::size_t at = footprintAt[static_cast<std::size_t>(i - kTabLowFirst)];
            outerFront[static_cast<std::size_t>(i)] = front[at];
            outerBack[static_cast<std::size_t>(i)] = back[at];
            continue;
        }
        // A half disc above the hole's centre, the sides of a half square
        // below it: each point where the hole's ray meets the outline.
        double s = tab.centreS + tab.halfWidth * c;
        double t = centreT + tab.halfWidth * n;
        if (i > kTabPieces / 2) {
            s = tab.centreS + (c < 0.0 ? -tab.halfWidth : tab.halfWidth);
            t = centreT + tab.halfWidth * n / std::abs(c);
        }
        outerFront[static_cast<std::size_t>(i)] = sink.add(s, t, thick);
        outerBack[static_cast<std::size_t>(i)] = sink.add(s, t, 0.0);
    }
    for (int i = 0; i < kTabPieces; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const auto k1 = static_cast<std::size_t>((i + 1) % kTabPieces);
        // The faces, counter-clockwise seen from the front and from behind;
        // along the lower edge every station between two of the tab's
        // points is a corner too.
        if (i >= kTabLowFirst && i < kTabLowLast) {
            const std::size_t from = footprintAt[static_cast<std::size_t>(i - kTabLowFirst)];
            const std::size_t to = footprintAt[static_cast<std::size_t>(i + 1 - kTabLowFirst)];
            for (std::size_t j = from; j < to; ++j) {
                sink.triangle(front[j], front[j + 1], holeFront[k1]);
                sink.triangle(back[j], holeBack[k1], back[j + 1]);
            }
        } else {
            sink.triangle(outerFront[k], outerFront[k1], holeFront[k1]);
            sink.triangle(outerBack[k], holeBack[k1], outerBack[k1]);
        }
        sink.triangle(outerFront[k], holeFront[k1], holeFront[k]);
        sink.triangle(outerBack[k], holeBack[k], holeBack[k1]);
        // The hole's wall faces its axis.
        sink.triangle(holeFront[k], holeFront[k1], holeBack[k1]);
        sink.triangle(holeFront[k], holeBack[k1], holeBack[k]);
        // The outer wall, but where the tab stands on the panel.
        if (i >= kTabLowFirst && i < kTabLowLast)
            continue;
        sink.triangle(outerFront[k], outerBack[k], outerBack[k1]);
        sink.triangle(outerFront[k], outerBack[k1], outerFront[k1]);
    }
}

void buildFoot(const Plate& plate, BorderSink& sink, const Ids& front, const Ids& back,
               const std::vector<double>& s, double bottom)
{
    const Plate::Foot& foot = *plate.foot;
    const double low = s.front();
    const double high = s.back();
    const double floor = bottom - foot.height;
    // The foot's corners: left or right, on the floor or at the panel's
    // lower edge, behind or in front.
    auto corner = [&](bool right, bool top, bool inFront) {
        return sink.add(right ? high : low, top ? bottom : floor, inFront ? foot.front : foot.back);
    };
    const std::uint32_t lfb = corner(false, false, false);
    const std::uint32_t lff = corner(false, false, true);
    const std::uint32_t ltb = corner(false, true, false);
    const std::uint32_t ltf = corner(false, true, true);
    const std::uint32_t rfb = corner(true, false, false);
    const std::uint32_t rff = corner(true, false, true);
    const std::uint32_t rtb = corner(true, true, false);
    const std::uint32_t rtf = corner(true, true, true);

    // Its top, seen from above with the front up: s runs to the left.
    std::vector<double> leftward(s.rbegin(), s.rend());
    for (double& k : leftward)
        k = -k;
    const Ids frontLeftward(front.rbegin(), front.rend());
    const Ids backLeftward(back.rbegin(), back.rend());
    sink.strip({{rtf, -high}, {ltf, -low}}, keyed(frontLeftward, leftward));
    sink.strip(keyed(backLeftward, leftward), {{rtb, -high}, {ltb, -low}});
    // In front s runs to the right, behind to the left, below (the front
    // up) to the right.
    sink.strip({{ltf, low}, {rtf, high}}, {{lff, low}, {rff, high}});
    sink.strip({{rtb, -high}, {ltb, -low}}, {{rfb, -high}, {lfb, -low}});
    sink.strip({{lff, low}, {rff, high}}, {{lfb, low}, {rfb, high}});
    // Seen from the left w runs to the right, from the right to the left;
    // each end takes in the panel's lower corner.
    const auto lastRow = plate.height - 1;
    const double leftW = plate.framed ? plate.frameThickness : plate.thickness(lastRow, 0);
    const double rightW = plate.framed ? plate.frameThickness : plate.thickness(lastRow, plate.width - 1);
    sink.strip({{ltb, foot.back}, {back.front(), 0.0}, {front.front(), leftW}, {ltf, foot.front}},
               {{lfb, foot.back}, {lff, foot.front}});
    sink.strip({{rtf, -foot.front}, {front.back(), -rightW}, {back.back(), 0.0}, {rtb, -foot.back}},
               {{rff, -foot.front}, {rfb, -foot.back}});
}

}  // namespace korvante
