#pragma once
// Pictures and folders made by the tests themselves.
#include <cstdint>
#include <functional>
#include <string>

namespace korvante::clitest {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Writes a gray picture (format from the name: .png or .bmp) with the gray of
// every pixel from gray(x, y).
void writeGrayPicture(const std::string& path, int width, int height,
                      const std::function<std::uint8_t(int x, int y)>& gray);

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);

// The names in a folder, sorted.
std::string listFolder(const std::string& path);

}  // namespace korvante::clitest
