#pragma once
// picture intake: a BMP, JPEG, PNG or TIFF picture or an ESRI ASCII grid
// becomes the height raster and the statistics of a Picture.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/picture_input.h"
#include "relief/height_raster.h"

namespace korvante {

// Reads path once (the reader is chosen by the file's content, not its name:
// BMP, JPEG, PNG, TIFF or an ESRI ASCII grid), converts it to gray or spreads
// its heights over the levels, and measures it. accepted says
// whether pipes, devices and standard input ("-") are read too, or only
// regular files (the path is passed on as the bytes it is, whatever its
// encoding). fileName becomes the absolute path, aspectRatio width / height.
// Pictures may be at most 65535 pixels a side and 2^30 pixels in all; larger
// sizes announced by a header are refused before anything is allocated.
// Throws ImageError naming the file and the problem (missing, empty, no
// picture, truncated or damaged data, too large); nothing is returned
// half-read.
Picture loadPictureFile(const std::string& path,
                        PictureInputs accepted = PictureInputs::RegularFiles);

// The same from the whole content of a file already in memory; path names
// it in errors and becomes fileName as given.
Picture decodePicture(std::span<const std::uint8_t> bytes, const std::string& path);
// The same, taking the bytes over: a reader that decodes the whole picture
// before it makes the raster frees them first, so the file, the decoded
// picture and the raster are never all held at once.
Picture decodePicture(std::vector<std::uint8_t>&& bytes, const std::string& path);

// Paints the one-pixel frame of the picture in minGray (bright false) or
// maxGray (bright true). The statistics stay those found at load.
void paintEdgeColour(Picture& picture, bool bright);

// "Color image", "Black/white" or "Grayscale".
const char* pictureTypeText(PictureType type);

}  // namespace korvante
