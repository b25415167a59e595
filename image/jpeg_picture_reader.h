#pragma once
// JPEG through libjpeg-turbo, decoded at full size one scanline at a time and
// reduced to gray as each line arrives.
#include <cstdint>
#include <span>
#include <string>

#include "relief/height_raster.h"

namespace korvante {

// Grayscale, YCbCr/RGB and CMYK/YCCK files are read; other colour spaces are
// refused. Warnings about damaged or missing data, which libjpeg would only
// print while filling the picture with gray, are errors here, and so are an
// arithmetic-coded stream that ends early and a progressive file whose
// coefficients were never all refined. Rows take memory as they are decoded.
// Throws ImageError naming path and carrying libjpeg's own message.
Picture readJpegPicture(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace korvante
