#pragma once
// The wording of picture errors and the size limits every reader enforces
// before it allocates anything for the pixels.
#include <cstdint>
#include <string>
#include <system_error>

#include "relief/errors.h"

namespace korvante {

// Each side at most 65535 pixels and at most 2^30 pixels in all. With these,
// cells, triangles (two per cell plus the box) and every 32-bit count of the
// writers fit their types, and a pixel count fits a 32-bit signed integer.
inline constexpr std::uint64_t kMaxPictureSide = 65535;
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{1} << 30;

// The error for a picture at path; systemError when the system said why.
ImageError pictureError(const std::string& path, const Problem& problem,
                        std::error_code systemError = {});

// Throws pictureError when a header announces a size outside the limits.
void checkPictureSize(const std::string& path, std::int64_t width, std::int64_t height);

}  // namespace korvante
