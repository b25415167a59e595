#pragma once
// The extras of a flat framed panel that change its outline: rounded
// corners, the foot it stands on and the tab it hangs from. Each joins the
// plate's border along chains of vertices the border already has, so the
// whole stays one closed shell.
#include <cstdint>
#include <vector>

#include "relief/lithophane/border_sink.h"
#include "relief/lithophane/plate.h"

namespace korvante {

// A place along the outline's s where the back, the outer walls and the
// frame's outer edge have vertices, with the outline's lower and upper t
// there (nearer the middle within a rounded corner).
struct OutlineStation {
    double s;
    double bottom;
    double top;
};

// Every station of the outline from left to right: the frame's ends (or the
// corners' arcs), each pixel column, and where the tab meets the top edge.
// bottom and top are the outline's t where nothing is rounded.
std::vector<OutlineStation> outlineStations(const Plate& plate, double bottom, double top);

// The s of each point where the tab meets the upper edge, left to right.
std::vector<double> tabFootprint(const Plate& plate);

// The tab over the stations it stands on: their front (at the frame's
// thickness) and back vertices, left to right, and where in them each point
// of tabFootprint lies (columns of the picture may fall between them).
void buildTab(const Plate& plate, BorderSink& sink, const Ids& front, const Ids& back,
              const std::vector<std::size_t>& footprintAt);

// The foot under the lower edge, whose front and back vertices run left to
// right at the stations' s, in place of the plate's lower wall.
void buildFoot(const Plate& plate, BorderSink& sink, const Ids& front, const Ids& back,
               const std::vector<double>& s, double bottom);

}  // namespace korvante
