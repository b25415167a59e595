#pragma once
// The IGES writer: streams a model's pieces into an IGES document written to
// out, one bilinear surface per piece.
#include <ostream>

#include "relief/model.h"
#include "writers/write_options.h"

namespace korvante {

// The source and output names go into the global section as given
// (absolute paths). When the relief has too many surfaces for the format it throws
// FormatLimitError: before the pass when the count is known in advance (no
// merging, no white left out), else as soon as a section would outgrow its
// sequence numbers, with part of the file already in out; run it inside
// writeFileAtomically so that nothing of it reaches the target. A cancelled
// pass leaves the file unfinished (no parameter or terminate lines).
// The IGES entry of outputFormats() estimates beforehand whether a relief
// will fit.
PassResult writeIges(std::ostream& out, const ReliefModel& model, const WriteOptions& options,
                     PassObserver* observer);

}  // namespace korvante
