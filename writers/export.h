#pragma once
// One save, the same for the desktop program and the command-line converter:
// the pass runs straight into the chosen writer and the target file is
// replaced only by a complete file.
#include <cstdint>
#include <string>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/quad.h"
#include "relief/werte.h"

namespace korvante {

struct TExportRequest {
    TOutputKind Kind = TOutputKind::okStlBinary;  // okPreview is not a file
    std::string OutputPath;  // absolute path of the target file
    std::string SourceName;  // absolute path of the picture (IGES global section)
};

struct TExportResult {
    std::int64_t SurfaceCount = 0;
    bool Cancelled = false;  // then the target was left untouched
};

TExportResult ExportRelief(const TPicture& picture, const TReliefSettings& settings,
                           const TExportRequest& request, PassObserver* observer = nullptr);

// The status-bar prefix of a finished save: "IGES ", "STL ASCII ", "STL Binary ".
const char* SavedKindPrefix(TOutputKind kind);

}  // namespace korvante
