#pragma once
// Picture intake: a BMP, JPEG or PNG file becomes the gray raster and the
// statistics of a TPicture.
#include <string>

#include "relief/gray_raster.h"

namespace korvante {

// Reads path (the reader is chosen by the file's content, not its name:
// BMP, JPEG or PNG), converts it to gray while reading and measures it.
// FileName becomes the absolute path, AspectRatio width / height.
// Pictures may be at most 65535 pixels a side and 2^30 pixels in all; larger
// sizes announced by a header are refused before anything is allocated.
// Throws ImageError naming the file and the problem (missing, empty, no
// picture, truncated or damaged data, too large); nothing is returned
// half-read.
TPicture LoadPictureFile(const std::string& path);

// Paints the one-pixel frame of the picture in MinGray (bright false) or
// MaxGray (bright true). The statistics stay those found at load.
void PaintEdgeColour(TPicture& picture, bool bright);

// "Color image", "Black/white" or "Grayscale".
const char* PictureTypeText(TPictureType type);

}  // namespace korvante
