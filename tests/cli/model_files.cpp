/*
 * Reads back what korvante-cli writes, so that tests can check it: binary STL counts and
 * triangles, ASCII STL and OBJ vertices, the IGES record layout, and named fields of text reports.
 * Each function takes the whole file or report as one string and parses it on its own, with no
 * shared state. Input that does not fit gives a marker value (0xFFFFFFFF, -1, "missing", false) or
 * simply fewer values, never an exception.
 */
#include "model_files.h"

#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>

namespace korvante::clitest {

// The triangle count of a binary STL is the little-endian uint32 that follows the 80-byte header.
// It is built byte by byte, so the host's byte order does not matter. For example, bytes 02 01 00
// 00 give 0x102 = 258. A file shorter than 84 bytes gives 0xFFFFFFFF.
std::uint32_t stlBinaryCountField(const std::string& bytes)
{
    if (bytes.size() < 84)
        return 0xFFFFFFFFu;
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(bytes[80 + static_cast<std::size_t>(i)]);
    return n;
}

// Only lines that begin with "vertex " at column 0 count, so indented vertex lines are skipped.
// The first two strtod calls only move end past x and y.
std::vector<double> stlAsciiVertexZ(const std::string& bytes)
{
    std::vector<double> zs;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("vertex ", 0) != 0)
            continue;
        const char* p = line.c_str() + 7;
        char* end = nullptr;
        std::strtod(p, &end);
        std::strtod(end, &end);
        zs.push_back(std::strtod(end, &end));
    }
    return zs;
}

// Each IGES record is 80 characters followed by CRLF. The file must split into whole 82-byte
// blocks, with no CR or LF inside any record's 80 characters.
bool igesRecordsWellFormed(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() % 82 != 0)
        return false;
    for (std::size_t at = 0; at < bytes.size(); at += 82) {
        if (bytes.compare(at + 80, 2, "\r\n") != 0)
            return false;
        if (bytes.substr(at, 80).find_first_of("\r\n") != std::string::npos)
            return false;
    }
    return true;
}

// Index 72 (column 73) holds the section letter. Only complete 82-byte records are counted.
int igesSectionLines(const std::string& bytes, char section)
{
    int count = 0;
    for (std::size_t at = 0; at + 82 <= bytes.size(); at += 82)
        if (bytes[at + 72] == section)
            ++count;
    return count;
}

// Gives -1 when the key is absent. When the key is present but no digits follow, atoll gives 0.
long long surfacesInStatus(const std::string& status)
{
    const std::string key = " saved with ";
    const auto at = status.find(key);
    if (at == std::string::npos)
        return -1;
    return std::atoll(status.c_str() + at + key.size());
}

// Text that starts with "solid" is read as ASCII, and every third vertex closes a triangle. In
// binary, 50-byte records follow the 84-byte header; each skips its 12-byte normal and reads nine
// floats. The count field is ignored, so the file length decides how many triangles come back.
std::vector<StlTriangle> readStl(const std::string& bytes)
{
    std::vector<StlTriangle> soup;
    if (bytes.rfind("solid", 0) == 0) {
        std::istringstream in(bytes);
        StlTriangle tri{};
        int corner = 0;
        for (std::string word; in >> word;)
            if (word == "vertex") {
                std::string x, y, z;
                in >> x >> y >> z;
                tri[static_cast<std::size_t>(corner)] = {std::strtod(x.c_str(), nullptr),
                                                         std::strtod(y.c_str(), nullptr),
                                                         std::strtod(z.c_str(), nullptr)};
                if (++corner == 3) {
                    soup.push_back(tri);
                    corner = 0;
                }
            }
        return soup;
    }
    for (std::size_t at = 84; at + 50 <= bytes.size(); at += 50) {
        StlTriangle tri{};
        for (std::size_t k = 0; k < 9; ++k) {
            float f;
            std::memcpy(&f, bytes.data() + at + 12 + 4 * k, 4);
            tri[k / 3][k % 3] = f;
        }
        soup.push_back(tri);
    }
    return soup;
}

std::vector<std::array<double, 3>> objVertices(const std::string& bytes)
{
    std::vector<std::array<double, 3>> vertices;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("v ", 0) != 0)
            continue;
        std::istringstream words(line.substr(2));
        std::array<double, 3> v{};
        words >> v[0] >> v[1] >> v[2];
        vertices.push_back(v);
    }
    return vertices;
}

// The field must start a line as "name: value", and the value runs to the end of that line. The
// name goes into the pattern as it stands.
std::string checkField(const std::string& report, const std::string& name)
{
    std::smatch m;
    if (std::regex_search(report, m, std::regex("(^|\n)" + name + ": ([^\n]*)")))
        return m[2];
    return "missing";
}

// Finds the first "name : digits" anywhere in the report, with any whitespace around the colon.
std::string admeshField(const std::string& report, const std::string& name)
{
    std::smatch m;
    if (std::regex_search(report, m, std::regex(name + R"(\s*:\s*(\d+))")))
        return m[1];
    return "missing";
}

}  // namespace korvante::clitest
