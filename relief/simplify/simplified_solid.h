#pragma once
// The watertight solid a save writes: with the full grid as its top, or with
// the error-bounded simplification of the relief when the settings ask for
// one. Ring and bottom are the same for both; the walls join whichever edge
// pixels the top keeps.
#include <memory>

#include "relief/pass.h"
#include "relief/solid/watertight_solid.h"

namespace korvante {

// Whether a solid with these settings gets a simplified top: Simplify is on,
// or the optimisation asks for exact merging (an error of 0), which takes the
// place of flat-run merging in a solid.
bool simplifiesTop(const ReliefSettings& settings);

struct SolidBuild {
    std::unique_ptr<WatertightSolid> solid;  // null when cancelled
    // The largest vertical distance of a pixel centre from the top (0 for
    // the full grid).
    double errorReached = 0.0;
    bool cancelled = false;
};

// Builds the solid; the simplification reports to observer and may be
// cancelled through it. Throws FormatLimitError when the triangle budget is
// below what the solid's walls, ring, bottom and kept edge need.
SolidBuild buildSolid(const Picture& picture, const ReliefSettings& settings,
                      PassObserver* observer = nullptr);

}  // namespace korvante
