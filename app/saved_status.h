#pragma once
// The status line of a finished save: "IGES file ... saved with 1234 surfaces",
// and with optimisation how much it saved against the unoptimised count.
#include <cstdint>
#include <optional>

#include <QString>

#include "check/mesh_check.h"
#include "writers/output_format.h"

namespace korvante {

// unoptimised is the count without optimisation, given when optimisation was
// on; a count of 0 (no cells, no box) has no reduction to tell. The reduction
// has one decimal in the default locale's format.
QString savedStatusText(FormatId format, const QString& fileName, std::int64_t surfaces,
                        std::optional<std::int64_t> unoptimised);

// The status line of a saved watertight solid: its triangles, with a
// simplified top the largest error it reached (output units), and what the
// mesh check found in the written file (watertight and the volume, or what
// is open), or why the check could not read it.
QString savedSolidStatusText(FormatId format, const QString& fileName, std::int64_t triangles,
                             std::optional<double> errorReached,
                             const std::optional<MeshReport>& check, const QString& checkError,
                             LengthUnit unit);

}  // namespace korvante
