#pragma once
// Checks a Windows bitmap's header against the file before QImage reads it.
// QImage accepts a bitmap whose pixel data is cut short and fills the missing
// rows with whatever memory held, and it would allocate whatever size the
// header claims; both are caught here.
#include <string>

namespace korvante {

// path names a file that starts with "BM". Throws ImageError when the header
// is incomplete or unknown, the size is outside the limits, or the pixel data
// ends before the header says it does (for RLE bitmaps: before the end of the
// run-length stream).
void checkBmpFile(const std::string& path);

}  // namespace korvante
