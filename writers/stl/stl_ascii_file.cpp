#include "writers/stl/stl_ascii_file.h"

#include <cstring>

#include "writers/solid_pass.h"
#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_ascii_writer.h"
#include "writers/stl/stl_solid.h"

namespace korvante {

namespace {

void writeLine(std::ostream& out, const char* text)
{
    out.write(text, static_cast<std::streamsize>(std::strlen(text)));
    out.write("\r\n", 2);
}

}  // namespace

PassResult writeStlAsciiFile(std::ostream& out, const Picture& picture,
                             const ReliefSettings& settings, const std::string&,
                             const std::string& outputPath, PassObserver* observer)
{
    if (settings.watertight)
        return writeBuiltSolid(picture, settings, observer, [&](const WatertightSolid& solid) {
            return writeStlAsciiSolid(out, solid, settings.dimensions.decimals, outputPath,
                                      observer);
        });
    writeLine(out, stlAsciiSolidLine());
    StlAsciiWriter writer(out, settings.dimensions.decimals);
    const PassResult pass = computeSurfaces(picture, settings, writer, observer);
    if (pass.cancelled)
        return pass;
    writer.finish();
    writeLine(out, stlAsciiEndSolidLine());
    return pass;
}

}  // namespace korvante
