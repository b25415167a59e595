/*
 * Picks the output kind: without a file the preview; file filter 2 gives STL ASCII, 3 STL binary,
 * any other IGES.
 */
#include "relief/quad.h"

namespace korvante {

OutputKind outputKindFor(bool toFile, int filterIndex)
{
    if (!toFile)
        return OutputKind::Preview;
    switch (filterIndex) {
    case 2:
        return OutputKind::StlAscii;
    case 3:
        return OutputKind::StlBinary;
    default:
        return OutputKind::Iges;
    }
}

}  // namespace korvante
