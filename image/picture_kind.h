#pragma once
// Recognises a picture file by its first bytes, whatever its name says.
#include <cstddef>

namespace korvante {

enum class PictureKind { Unknown, Bmp, Jpeg, Png, Tiff, AsciiGrid };

// The longest signature looked at: an ESRI ASCII grid's first keyword,
// "nodata_value" the longest, and the space after it.
inline constexpr std::size_t kPictureSignatureBytes = 16;

// head holds the first size bytes of the file (fewer when the file is shorter).
// A TIFF (classic or BigTIFF, either byte order) is told by its header; an
// ESRI ASCII grid by a header keyword, in any letter case, as its first word.
PictureKind detectPictureKind(const unsigned char* head, std::size_t size);

}  // namespace korvante
