#pragma once
// What a writer takes besides the model: how the numbers are written and the
// names a file may carry. Nothing here changes the geometry.
#include <string>

#include "relief/relief_settings.h"

namespace korvante {

struct WriteOptions {
    int decimals = ReliefDimensions{}.decimals;  // STL ASCII and IGES numbers
    LengthUnit unit = LengthUnit::Millimetre;
    std::string sourceName;  // the picture (absolute path); IGES writes it, 3MF and OBJ its stem
    std::string outputPath;  // the file being made; IGES writes it, errors name it
};

}  // namespace korvante
