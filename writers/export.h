#pragma once
// One save, the same for the desktop program and the command-line converter:
// the pass runs straight into the chosen writer and the target file is
// replaced only by a complete file.
#include <cstdint>
#include <string>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/quad.h"
#include "relief/relief_settings.h"

namespace korvante {

struct ExportRequest {
    OutputKind kind = OutputKind::StlBinary;  // Preview is not a file
    std::string outputPath;  // absolute path of the target file
    std::string sourceName;  // absolute path of the picture (IGES global section)
};

struct ExportResult {
    std::int64_t surfaceCount = 0;
    bool cancelled = false;  // then the target was left untouched
};

ExportResult exportRelief(const Picture& picture, const ReliefSettings& settings,
                           const ExportRequest& request, PassObserver* observer = nullptr);

// The status-bar prefix of a finished save: "IGES ", "STL ASCII ", "STL Binary ".
const char* savedKindPrefix(OutputKind kind);

}  // namespace korvante
