#pragma once
// JPEG through libjpeg-turbo, decoded at full size one scanline at a time and
// reduced to gray as each line arrives.
#include <string>

#include "relief/gray_raster.h"

namespace korvante {

// Grayscale, YCbCr/RGB and CMYK/YCCK files are read; other colour spaces are
// refused. Warnings about damaged or missing data, which libjpeg would only
// print while filling the picture with gray, are errors here. Throws
// ImageError naming path and carrying libjpeg's own message.
Picture readJpegPicture(const std::string& path);

}  // namespace korvante
