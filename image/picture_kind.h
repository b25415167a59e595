#pragma once
// Recognises a picture file by its first bytes, whatever its name says.
#include <cstddef>

namespace korvante {

enum class PictureKind { Unknown, Bmp, Jpeg, Png };

// The longest signature looked at.
inline constexpr std::size_t kPictureSignatureBytes = 8;

// head holds the first size bytes of the file (fewer when the file is shorter).
PictureKind detectPictureKind(const unsigned char* head, std::size_t size);

}  // namespace korvante
