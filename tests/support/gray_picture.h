#pragma once
// Gray test pictures written to real files, for the code that reads them by
// name (the converter, the picture intake).
#include <cstdint>
#include <functional>
#include <string>

namespace korvante::test {

// Writes a gray picture, its format from the name's extension (.png, .bmp,
// .jpg), with the gray of every pixel from gray(x, y); throws when it cannot.
void writeGrayPicture(const std::string& path, int width, int height,
                      const std::function<std::uint8_t(int x, int y)>& gray);

}  // namespace korvante::test
