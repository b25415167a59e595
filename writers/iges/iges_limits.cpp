/*
 * Estimates how many parameter lines one surface takes, and so how many surfaces fit one IGES
 * file, by cutting a sample four-pole entity with the writer's own cutter.
 */
#include "writers/iges/iges_limits.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "writers/iges/iges_document.h"
#include "writers/iges/iges_format.h"

namespace korvante {

namespace {

// lines of a surface whose coordinates are all `length` characters with "D0,".
int linesForTokens(std::size_t length)
{
    std::string text =
        "128,1,1,1,1,0,0,1,0,0,0.0D0,0.0D0,1.0D0,1.0D0,0.0D0,0.0D0,1.0D0,1.0D0,1.0D0,1.0D0,1.0D0,"
        "1.0D0,";
    // Nines hold no delimiter, so each coordinate of length characters with its comma is cut by
    // width exactly like a real token of that length.
    for (int i = 0; i < 12; ++i)
        text += std::string(length - 1, '9') + ",";
    text += "0.0D0,1.0D0,0.0D0,1.0D0;";
    std::string lines;
    return static_cast<int>(appendParameterLines(lines, text, 1, 1));
}

std::size_t tokenLength(int integerDigits, int decimals, bool negative)
{
    const int s = std::clamp(decimals, 0, 9);
    // Sign, integer digits, point and decimals, then "D0,": one digit, 4 decimals and a minus give
    // 10, as in -9.1234D0,.
    return static_cast<std::size_t>((negative ? 1 : 0) + integerDigits + (s > 0 ? 1 + s : 0) + 3);
}

}  // namespace

int igesLinesPerSurface(int decimals, double maxAbsCoordinate)
{
    // Counts integer digits until 10^digits reaches the bound: 10 gives 1, 250 gives 3.
    int digits = 1;
    for (double limit = 10.0; limit < maxAbsCoordinate && digits < 300; limit *= 10.0)
        ++digits;
    return linesForTokens(tokenLength(digits, decimals, true));
}

int igesMinLinesPerSurface(int decimals)
{
    return linesForTokens(tokenLength(1, decimals, false));
}

std::int64_t igesMaxSurfaces(int decimals, double maxAbsCoordinate)
{
    const std::int64_t lines = std::max(2, igesLinesPerSurface(decimals, maxAbsCoordinate));
    return kIgesMaxSectionLines / lines;
}

}  // namespace korvante
