#pragma once
// The status line of a finished save: "IGES file ... saved with 1234 surfaces",
// and with optimisation how much it saved against the unoptimised count.
#include <cstdint>
#include <optional>

#include <QString>

#include "writers/output_format.h"

namespace korvante {

// unoptimised is the count without optimisation, given when optimisation was
// on; a count of 0 (no cells, no box) has no reduction to tell. The reduction
// has one decimal in the default locale's format.
QString savedStatusText(FormatId format, const QString& fileName, std::int64_t surfaces,
                        std::optional<std::int64_t> unoptimised);

}  // namespace korvante
