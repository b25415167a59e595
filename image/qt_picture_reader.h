#pragma once
// BMP and PNG through QImageReader, reduced to gray as the rows are copied.
#include <string>

#include "relief/gray_raster.h"

namespace korvante {

// format is the Qt format name the content was recognised as ("bmp", "png").
// Returns raster and gray statistics; throws ImageError naming path.
Picture readQtPicture(const std::string& path, const char* format);

}  // namespace korvante
