#pragma once
// Reading back what korvante-cli wrote, independently of the writers' code.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvante::clitest {

// The 32-bit little-endian triangle count at offset 80 of a binary STL.
std::uint32_t stlBinaryCountField(const std::string& bytes);

// The Z of every "vertex x y z" line of an ASCII STL.
std::vector<double> stlAsciiVertexZ(const std::string& bytes);

// IGES: whether every record is 80 columns followed by CR LF, and how many
// records carry the section letter in column 73.
bool igesRecordsWellFormed(const std::string& bytes);
int igesSectionLines(const std::string& bytes, char section);

// The surface count of a status line "... saved with N surfaces...", -1 if none.
long long surfacesInStatus(const std::string& status);

// The corners of every triangle of an STL file, ASCII or binary.
using StlTriangle = std::array<std::array<double, 3>, 3>;
std::vector<StlTriangle> readStl(const std::string& bytes);

// The position of every "v x y z" line of an OBJ file.
std::vector<std::array<double, 3>> objVertices(const std::string& bytes);

// The value of a "name: value" line of korvante-cli's reports, "missing" if
// there is none.
std::string checkField(const std::string& report, const std::string& name);

// The number admesh reports for name ("Edges fixed", ...), "missing" if none.
std::string admeshField(const std::string& report, const std::string& name);

}  // namespace korvante::clitest
