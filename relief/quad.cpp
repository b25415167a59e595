#include "relief/quad.h"

namespace korvante {

TOutputKind OutputKindFor(bool toFile, int filterIndex)
{
    if (!toFile)
        return TOutputKind::okPreview;
    switch (filterIndex) {
    case 2:
        return TOutputKind::okStlAscii;
    case 3:
        return TOutputKind::okStlBinary;
    default:
        return TOutputKind::okIges;
    }
}

}  // namespace korvante
