#pragma once
// how many surfaces an IGES file can hold: every section counts its lines in
// 7 columns, and the parameter lines of a surface grow with its coordinates'
// length. For the desktop window's warning before a save.
#include <cstdint>

namespace korvante {

// Parameter lines of one surface whose twelve coordinates all have the
// longest form that |coordinate| < maxAbsCoordinate allows with `decimals`
// decimals (a minus sign included): an estimate from above for a relief
// within that bound.
int igesLinesPerSurface(int decimals, double maxAbsCoordinate = 10.0);

// surfaces that fit one IGES file when every coordinate stays below
// maxAbsCoordinate in magnitude. An estimate: reliefs with shorter
// coordinates fit more; at 4 decimals and coordinates below 10 it is
// 2,499,999 (four parameter lines a surface).
std::int64_t igesMaxSurfaces(int decimals, double maxAbsCoordinate = 10.0);

// Parameter lines that any surface needs at least with `decimals` decimals.
int igesMinLinesPerSurface(int decimals);

}  // namespace korvante
