/*
 * Copies a pass's coordinate tables, so pieces can still be formatted after the grid is gone.
 */
#include "writers/stl/stl_pieces.h"

namespace korvante {

void StlGrid::assign(const ReliefGrid& grid)
{
    // Until assign sets this, contains and containsAll reject every piece.
    known_ = true;
    x_ = grid.x;
    y_ = grid.y;
    z_ = grid.z;
}

}  // namespace korvante
