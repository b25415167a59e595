/*
 * Writes a whole STL binary file. A mesh model goes to writeStlBinaryMesh. Any other model gets
 * the header and a count of zero, then its pieces streamed through StlBinaryWriter. The real count
 * is then written back at byte 80.
 */
#include "writers/stl/stl_binary_file.h"

#include <array>
#include <cstdint>
#include <limits>

#include "relief/errors.h"
#include "writers/stl/stl_binary.h"
#include "writers/stl/stl_binary_writer.h"
#include "writers/stl/stl_mesh.h"

namespace korvante {

PassResult writeStlBinaryFile(std::ostream& out, const ReliefModel& model,
                              const WriteOptions& options, PassObserver* observer)
{
    if (model.kind() == ModelKind::Mesh)
        return writeStlBinaryMesh(out, model, options.outputPath, observer);
    std::array<char, kStlBinaryHeaderBytes> header;
    stlBinaryHeader(header);
    out.write(header.data(), header.size());
    // The count is known only after the pass (merging and white cells change
    // it).
    out.write(stlBinaryCountBytes(0).data(), 4);

    StlBinaryWriter writer(out);
    const PassResult pass = model.streamPieces(writer, observer);
    // A cancelled pass returns with the count still zero and without calling finish.
    if (pass.cancelled)
        return pass;
    const std::uint64_t facets = writer.finish();
    // The count field holds at most 4294967295: 2.2 billion pieces make 4.4 billion facets and are
    // refused.
    if (facets > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(Problem(ProblemId::StlBinaryTooManyTriangles, facets),
                               options.outputPath);
    // Seeks back over the header to the count's offset, 80, and overwrites the placeholder.
    out.seekp(kStlBinaryCountOffset);
    out.write(stlBinaryCountBytes(static_cast<std::uint32_t>(facets)).data(), 4);
    return pass;
}

}  // namespace korvante
