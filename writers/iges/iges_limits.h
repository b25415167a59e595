#pragma once
// How many surfaces an IGES file can hold: every section counts its lines in
// 7 columns, and the parameter lines of a surface grow with its coordinates'
// length. For the desktop window's warning before a save.
#include <cstdint>

namespace korvante {

// Parameter lines of one surface whose twelve coordinates all have the
// longest form that |coordinate| < maxAbsCoordinate allows with `stellen`
// decimals (a minus sign included): an estimate from above for a relief
// within that bound.
int IgesLinesPerSurface(int stellen, double maxAbsCoordinate = 10.0);

// Surfaces that fit one IGES file when every coordinate stays below
// maxAbsCoordinate in magnitude. An estimate: reliefs with shorter
// coordinates fit more; at 4 decimals and coordinates below 10 it is
// 2,499,999 (four parameter lines a surface).
std::int64_t IgesMaxSurfaces(int stellen, double maxAbsCoordinate = 10.0);

// Whether surfaceCount surfaces fit by that estimate.
bool IgesFits(std::int64_t surfaceCount, int stellen, double maxAbsCoordinate = 10.0);

// Parameter lines that any surface needs at least with `stellen` decimals.
int IgesMinLinesPerSurface(int stellen);

}  // namespace korvante
