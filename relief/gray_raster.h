#pragma once
// The picture's header under its earlier name, for code written against it.
#include "relief/height_raster.h"
