/*
 * Routes a model's mesh to the 3MF or OBJ mesh writer through one helper that sets up progress
 * reporting and the title.
 */
#include "writers/mesh/mesh_files.h"

#include <filesystem>

#include "writers/mesh/mesh_progress.h"
#include "writers/obj/obj_writer.h"
#include "writers/threemf/threemf_writer.h"

namespace korvante {

namespace {

using MeshWriter = bool (*)(std::ostream&, const IndexedMesh&, MeshUnit, const std::string&,
                            const MeshProgress&);

PassResult writeMesh(MeshWriter write, std::ostream& out, const ReliefModel& model,
                     const WriteOptions& options, PassObserver* observer)
{
    MeshWriteProgress progress(model, observer);
    // The title is the source name's stem, e.g. "photos/cat.png" gives "cat"; with no stem,
    // "relief" is used.
    const std::string title = std::filesystem::path(options.sourceName).stem().string();
    write(out, model.mesh(), options.unit, title.empty() ? "relief" : title,
          [&progress](std::uint64_t done, std::uint64_t total) { return progress.advance(done, total); });
    // The writer's return value is not needed, because whether it was stopped is in the result.
    // The result is taken before the progress's destructor tells the observer the pass ended.
    return progress.result();
}

}  // namespace

PassResult write3mfFile(std::ostream& out, const ReliefModel& model, const WriteOptions& options,
                        PassObserver* observer)
{
    return writeMesh(write3mf, out, model, options, observer);
}

PassResult writeObjFile(std::ostream& out, const ReliefModel& model, const WriteOptions& options,
                        PassObserver* observer)
{
    return writeMesh(writeObj, out, model, options, observer);
}

}  // namespace korvante
