#pragma once
// pixel column, pixel row and sample to model X, Y and Z, and the small
// raster queries that the pass, the box logic and the figures share.
#include <cstdint>

#include "relief/height_raster.h"
#include "relief/relief_settings.h"

namespace korvante {

// X of pixel column c; the quotient c / (W - 1) is taken in 32-bit floats on
// purpose: printed with many decimals the coordinates show it, and files must
// not change from one version to the next.
double columnToX(std::int32_t c, std::int32_t width, double reliefWidth);

// Y of pixel row r (row H-1 at Y = 0, row 0 at width / aspectRatio), with the
// same 32-bit quotient.
double rowToY(std::int32_t r, std::int32_t height, double reliefWidth, double aspectRatio);

// Z of sample s, affine in s: minSample and maxSample (the picture's darkest
// and brightest) span the relief depth. With a single value in the picture
// the range is zero; every Z is then 0 rather than a division by zero.
double sampleToZ(Sample s, Sample minSample, Sample maxSample, bool darkHigh, double reliefDepth);

// Whether the lower levels make the higher relief. "Dark high", the default,
// means it for a picture; an elevation grid's values stand as measured, so
// the same setting raises its larger values and "dark low" turns it over.
bool lowLevelsHigh(const Picture& picture, const ReliefSettings& settings);

// True when every pixel of the four outermost rows and columns has sample v;
// false for an empty raster.
bool edgeIsUniform(const HeightRaster& raster, Sample v);

// The IGES unit flag: 2 for millimetres, 1 for inches.
int igesUnitCode(LengthUnit unit);

// Whether the box needs its four inner walls to close the gap between the
// relief's edge and the box top.
bool innerWallsNeeded(const ReliefSettings& settings, const Picture& picture);

}  // namespace korvante
