#pragma once
// Pictures and folders made by the tests themselves.
#include <string>

#include "support/gray_picture.h"
#include "support/temp_dir.h"

namespace korvante::clitest {

using korvante::test::TempDir;
using korvante::test::writeGrayPicture;

void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);

// The names in a folder, sorted.
std::string listFolder(const std::string& path);

}  // namespace korvante::clitest
