#pragma once
// The IGES branch of a save: runs the pass into an IGES document written to out.
#include <ostream>
#include <string>

#include "relief/height_raster.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"

namespace korvante {

// sourceName and fileName go into the global section as given (absolute
// paths). When the relief has too many surfaces for the format it throws
// FormatLimitError: before the pass when the count is known in advance (no
// merging, no white left out), else as soon as a section would outgrow its
// sequence numbers, with part of the file already in out; run it inside
// writeFileAtomically so that nothing of it reaches the target. A cancelled
// pass leaves the file unfinished (no parameter or terminate lines).
// The IGES entry of outputFormats() estimates beforehand whether a relief
// will fit.
PassResult writeIges(std::ostream& out, const Picture& picture, const ReliefSettings& settings,
                      const std::string& sourceName, const std::string& fileName,
                      PassObserver* observer);

}  // namespace korvante
