#include "image/picture_error.h"

namespace korvante {

ImageError pictureError(const std::string& path, const std::string& problem,
                        std::error_code systemError)
{
    return ImageError(problem, path, systemError);
}

void checkPictureSize(const std::string& path, std::int64_t width, std::int64_t height)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height);
    if (width <= 0 || height <= 0)
        throw pictureError(path, "its header announces an impossible size of " + size + " pixels");
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
        throw pictureError(path, "its size of " + size +
                                     " pixels is too large (at most 65535 pixels a side and "
                                     "1073741824 pixels in all)");
}

}  // namespace korvante
