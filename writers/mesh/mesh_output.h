#pragma once
// What every writer of an IndexedMesh (3MF, OBJ) takes besides the mesh: the
// unit the coordinates are in and a way to follow and stop the write.
#include <cstdint>
#include <functional>
#include <string>

#include "relief/relief_settings.h"

namespace korvante {

using MeshUnit = LengthUnit;

// Called now and then on the thread that called the writer with how much of
// the mesh (vertices + triangles) is written so far and in all; returning
// false stops the writer, which then returns false and leaves a partial
// stream the caller throws away (writeFileAtomically does).
using MeshProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// "KORVANTE 1.0.0": the program that wrote a file, for its metadata.
std::string meshApplicationName();

}  // namespace korvante
