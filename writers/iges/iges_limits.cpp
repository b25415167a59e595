#include "writers/iges/iges_limits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "writers/iges/iges_document.h"
#include "writers/iges/iges_format.h"

namespace korvante {

namespace {

// Lines of a surface whose coordinates are all `length` characters with "D0,".
int LinesForTokens(std::size_t length)
{
    std::string text =
        "128,1,1,1,1,0,0,1,0,0,0.0D0,0.0D0,1.0D0,1.0D0,0.0D0,0.0D0,1.0D0,1.0D0,1.0D0,1.0D0,1.0D0,"
        "1.0D0,";
    for (int i = 0; i < 12; ++i)
        text += std::string(length - 1, '9') + ",";
    text += "0.0D0,1.0D0,0.0D0,1.0D0;";
    std::string lines;
    return static_cast<int>(AppendParameterLines(lines, text, 1, 1));
}

std::size_t TokenLength(int integerDigits, int stellen, bool negative)
{
    const int s = std::clamp(stellen, 0, 9);
    return static_cast<std::size_t>((negative ? 1 : 0) + integerDigits + (s > 0 ? 1 + s : 0) + 3);
}

}  // namespace

int IgesLinesPerSurface(int stellen, double maxAbsCoordinate)
{
    int digits = 1;
    for (double limit = 10.0; limit < maxAbsCoordinate && digits < 300; limit *= 10.0)
        ++digits;
    return LinesForTokens(TokenLength(digits, stellen, true));
}

int IgesMinLinesPerSurface(int stellen)
{
    return LinesForTokens(TokenLength(1, stellen, false));
}

std::int64_t IgesMaxSurfaces(int stellen, double maxAbsCoordinate)
{
    const std::int64_t lines = std::max(2, IgesLinesPerSurface(stellen, maxAbsCoordinate));
    return kIgesMaxSectionLines / lines;
}

bool IgesFits(std::int64_t surfaceCount, int stellen, double maxAbsCoordinate)
{
    return surfaceCount <= IgesMaxSurfaces(stellen, maxAbsCoordinate);
}

}  // namespace korvante
