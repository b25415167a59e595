/*
 * Builds the error for a picture path and refuses a header size outside the side and pixel limits
 * before any pixels are allocated.
 */
#include "image/picture_error.h"

namespace korvante {

ImageError pictureError(const std::string& path, const Problem& problem,
                        std::error_code systemError)
{
    return ImageError(problem, path, systemError);
}

void checkPictureSize(const std::string& path, std::int64_t width, std::int64_t height)
{
    // A zero or negative side from a damaged header is reported as impossible, not as too large.
    if (width <= 0 || height <= 0)
        throw pictureError(path, Problem(ProblemId::PictureSizeImpossible, width, height));
    const auto w = static_cast<std::uint64_t>(width);
    const auto h = static_cast<std::uint64_t>(height);
    // The side tests come first, so w * h is only formed for sides of at most 65535 and cannot
    // overflow.
    if (w > kMaxPictureSide || h > kMaxPictureSide || w * h > kMaxPicturePixels)
        throw pictureError(path, Problem(ProblemId::PictureTooLarge, width, height));
}

}  // namespace korvante
