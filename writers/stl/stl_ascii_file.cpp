/*
 * Writes a whole STL ASCII file. A mesh model goes to writeStlAsciiMesh. Any other model gets the
 * solid line, then its pieces streamed through StlAsciiWriter, then the endsolid line.
 */
#include "writers/stl/stl_ascii_file.h"

#include <cstring>

#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_ascii_writer.h"
#include "writers/stl/stl_mesh.h"

namespace korvante {

namespace {

void writeLine(std::ostream& out, const char* text)
{
    out.write(text, static_cast<std::streamsize>(std::strlen(text)));
    out.write("\r\n", 2);
}

}  // namespace

PassResult writeStlAsciiFile(std::ostream& out, const ReliefModel& model,
                             const WriteOptions& options, PassObserver* observer)
{
    if (model.kind() == ModelKind::Mesh)
        return writeStlAsciiMesh(out, model, options.decimals, options.outputPath, observer);
    writeLine(out, stlAsciiSolidLine());
    StlAsciiWriter writer(out, options.decimals);
    const PassResult pass = model.streamPieces(writer, observer);
    // A stopped pass returns before finish and before the endsolid line.
    if (pass.cancelled)
        return pass;
    // finish must come first: batches may still be formatted and written by the workers, and the
    // endsolid line has to follow all their text.
    writer.finish();
    writeLine(out, stlAsciiEndSolidLine());
    return pass;
}

}  // namespace korvante
