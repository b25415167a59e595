#pragma once
// The formats that always carry the watertight solid (3MF, OBJ): their
// FormatWriters build the solid from the picture and hand it to the mesh
// writers, whatever the watertight setting says.
#include <ostream>
#include <string>

#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"

namespace korvante {

PassResult write3mfSolidFile(std::ostream& out, const Picture& picture,
                             const ReliefSettings& settings, const std::string& sourceName,
                             const std::string& outputPath, PassObserver* observer);

PassResult writeObjSolidFile(std::ostream& out, const Picture& picture,
                             const ReliefSettings& settings, const std::string& sourceName,
                             const std::string& outputPath, PassObserver* observer);

}  // namespace korvante
