/*
 * Writes the watertight solid of a picture as 3MF or OBJ. Both public functions hand their mesh
 * writer to writeSolid. writeSolid turns the watertight setting on and lets writeBuiltSolid build
 * the solid. It then calls the mesh writer with a unit, a title and a progress callback; that
 * callback reports to the observer and can stop the writing. The pass result comes from
 * SolidProgress, not from the mesh writer.
 */
#include "writers/solid_files.h"

#include <filesystem>

#include "relief/solid/watertight_solid.h"
#include "writers/obj/obj_writer.h"
#include "writers/solid_pass.h"
#include "writers/threemf/threemf_writer.h"

namespace korvante {

namespace {

using MeshWriter = bool (*)(std::ostream&, const IndexedMesh&, MeshUnit, const std::string&,
                            const MeshProgress&);

PassResult writeSolid(MeshWriter write, std::ostream& out, const Picture& picture,
                      ReliefSettings settings, const std::string& sourceName,
                      PassObserver* observer)
{
    // These formats hold nothing but the solid; the optimisation means exact
    // merging of its top.
    settings.watertight = true;
    return writeBuiltSolid(picture, settings, observer, [&](const WatertightSolid& solid) {
        SolidProgress progress(solid, observer);
        // Unit index 0 means millimetres; any other index gives inches.
        const MeshUnit unit = settings.unitIndex == 0 ? MeshUnit::Millimetre : MeshUnit::Inch;
        // The title is the source's file name without folder and extension: "photos/cat.png" gives
        // "cat"; a name with an empty stem falls back to "relief".
        const std::string title = std::filesystem::path(sourceName).stem().string();
        write(out, solid, unit, title.empty() ? "relief" : title,
              [&progress](std::uint64_t done, std::uint64_t total) {
                  return progress.advance(done, total);
              });
        // The result counts the solid's triangles and carries whether the observer stopped the
        // writing, as progress recorded it through the callback.
        return progress.result();
    });
}

}  // namespace

PassResult write3mfSolidFile(std::ostream& out, const Picture& picture,
                             const ReliefSettings& settings, const std::string& sourceName,
                             const std::string&, PassObserver* observer)
{
    return writeSolid(write3mf, out, picture, settings, sourceName, observer);
}

PassResult writeObjSolidFile(std::ostream& out, const Picture& picture,
                             const ReliefSettings& settings, const std::string& sourceName,
                             const std::string&, PassObserver* observer)
{
    return writeSolid(writeObj, out, picture, settings, sourceName, observer);
}

}  // namespace korvante
