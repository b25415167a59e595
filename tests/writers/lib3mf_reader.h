#pragma once
// The 3MF file as an independent reader (lib3mf) sees it.
#include <map>
#include <string>
#include <vector>

#include "relief/indexed_mesh.h"

namespace korvante::test {

struct Lib3mfModel {
    std::string error;  // empty when read
    std::string unit;   // "millimeter", "inch", ...
    std::map<std::string, std::string> metadata;
    int meshObjects = 0;
    int buildItems = 0;
    std::vector<MeshVertex> vertices;  // of the first mesh object
    std::vector<MeshTriangle> triangles;
};

Lib3mfModel readWithLib3mf(const std::string& path);

}  // namespace korvante::test
