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

// The problems of a model without a surface, which is refused before anything
// is written: a picture too small with the box off, or one whose every pixel
// was left out as white.
inline constexpr const char* kEmptyReliefProblem =
    "the relief would have no surfaces: the picture must be at least 2x2 pixels, or the box must "
    "be on";
inline constexpr const char* kNoSurfaceLeftProblem =
    "the relief has no surfaces: every pixel is white and white is left out; keep white or turn "
    "the box on";

// Builds the model the settings make for the request's format (see
// settingsForFormat) and writes it. Throws FormatLimitError (path: the
// output) when the format does not hold that model (modelNotInFormatProblem),
// Error (path: the picture) for a model without surfaces and FileError when
// the output is the picture itself, all before the target is touched.
ExportResult exportRelief(const Picture& picture, const ReliefSettings& settings,
                          const ExportRequest& request, PassObserver* observer = nullptr);

}  // namespace korvante
