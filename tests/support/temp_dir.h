#pragma once
// A scratch folder for one test: created fresh under the system's temporary
// folder and removed with everything in it when the object goes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvante::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // The absolute path of name inside the folder; name may hold subfolders.
    std::string file(const std::string& name) const;
    std::string operator/(const std::string& name) const { return file(name); }

    // Writes bytes to name and returns its absolute path.
    std::string write(const std::string& name, std::string_view bytes) const;
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;

    // The names in the folder, sorted, each followed by a newline: what a
    // save left behind, temporary files included.
    std::string listing() const;

private:
    std::string path_;
};

}  // namespace korvante::test
