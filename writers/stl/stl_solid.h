#pragma once
// STL files of the watertight solid: one facet per triangle of the solid, in
// the record and number formats of the standard STL files.
#include <ostream>
#include <string>

#include "relief/pass.h"
#include "relief/solid/watertight_solid.h"

namespace korvante {

PassResult writeStlBinarySolid(std::ostream& out, const WatertightSolid& solid,
                               const std::string& outputPath, PassObserver* observer);

// Throws FormatLimitError naming outputPath, before writing anything, when
// the decimals would print two vertices of the solid alike.
PassResult writeStlAsciiSolid(std::ostream& out, const WatertightSolid& solid, int decimals,
                              const std::string& outputPath, PassObserver* observer);

// The fewest decimals (0..9) whose STL numbers keep every vertex of solid
// apart; -1 when even 9 do not.
int stlAsciiDecimalsNeeded(const WatertightSolid& solid);

}  // namespace korvante
