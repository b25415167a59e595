#pragma once
// A Gaussian blur of a height field, one axis at a time, that leaves cells
// without a height out: each cell takes the weighted mean of the heights
// around it that exist, and a cell without a height stays without.
#include "relief/prepare/height_field.h"

namespace korvante {

// sigma in pixels; 0 leaves the field as it is.
HeightField smoothed(HeightField in, double sigma);

}  // namespace korvante
