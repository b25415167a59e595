#pragma once
// Whether the surfaces the figures count fit one file of a format with a
// limit (IGES): the window shows it beside the size and refuses such a save
// before any pass.
#include <QString>
#include <optional>

#include "relief/figures.h"
#include "relief/relief_settings.h"
#include "writers/output_format.h"

namespace korvante {

// Why format cannot hold f's surfaces with settings s, in the user's
// language; none when it can or sets no limit.
std::optional<QString> surfaceLimitProblem(const OutputFormat& format, const Figures& f,
                                           const ReliefSettings& s);

}  // namespace korvante
