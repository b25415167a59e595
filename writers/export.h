#pragma once
// One save, the same for the desktop program and the command-line converter:
// the pass runs straight into the chosen format's writer and the target file
// is replaced only by a complete file.
#include <cstdint>
#include <string>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"
#include "writers/output_format.h"

namespace korvante {

struct ExportRequest {
    FormatId format = FormatId::StlBinary;
    std::string outputPath;  // absolute path of the target file
    std::string sourceName;  // absolute path of the picture (IGES global section)
};

struct ExportResult {
    std::int64_t surfaceCount = 0;
    bool cancelled = false;  // then the target was left untouched
    std::optional<double> errorReached;  // with a simplified top
};

// Builds the model the settings make for the request's format (see
// settingsForFormat) and writes it. Throws FormatLimitError (path: the
// output) when the format does not hold that model (modelNotInFormatProblem),
// Error (path: the picture) for a model without surfaces
// (ProblemId::ReliefWouldBeEmpty: a picture too small with the box off;
// ProblemId::NoSurfaceLeft: every pixel left out as white) and FileError
// when the output is the picture itself, all before the target is touched.
ExportResult exportRelief(const Picture& picture, const ReliefSettings& settings,
                          const ExportRequest& request, PassObserver* observer = nullptr);

// What the status line of a finished save tells: the same facts for
// korvante-cli and the window, each of which words them in its language.
struct SavedFacts {
    bool mesh = false;        // a mesh was written: count is its triangles
    std::int64_t count = 0;   // else the pieces written
    // The pieces without merging, when flat runs were merged.
    std::optional<std::int64_t> unoptimised;
    std::optional<double> errorReached;  // of a simplified top
    LengthUnit unit = LengthUnit::Millimetre;
    int decimals = 4;
};

SavedFacts savedFacts(const Picture& picture, const ReliefSettings& settings, FormatId format,
                      const ExportResult& result);

}  // namespace korvante
