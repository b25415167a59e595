/*
 * Joins the program's name and the version constant with one space.
 */
#include "writers/mesh/mesh_output.h"

#include "korvante/version.h"

namespace korvante {

std::string meshApplicationName()
{
    return std::string("KORVANTE ") + kVersion;
}

}  // namespace korvante
