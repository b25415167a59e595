#include "writers/export.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>

#include "relief/errors.h"
#include "writers/iges/iges_export.h"
#include "writers/safe_file.h"
#include "writers/stl/stl_ascii.h"
#include "writers/stl/stl_ascii_writer.h"
#include "writers/stl/stl_binary.h"
#include "writers/stl/stl_binary_writer.h"

namespace korvante {

namespace {

void writeLine(std::ostream& out, const char* text)
{
    out.write(text, static_cast<std::streamsize>(std::strlen(text)));
    out.write("\r\n", 2);
}

bool writeStlAscii(std::ostream& out, const Picture& picture, const ReliefSettings& settings,
                   PassObserver* observer, ExportResult& result)
{
    writeLine(out, stlAsciiSolidLine());
    StlAsciiWriter writer(out, settings.dimensions.decimals);
    const PassResult pass = computeSurfaces(picture, settings, writer, observer);
    result.surfaceCount = pass.surfaceCount;
    if (pass.cancelled)
        return false;
    writer.finish();
    writeLine(out, stlAsciiEndSolidLine());
    return true;
}

bool writeStlBinary(std::ostream& out, const Picture& picture, const ReliefSettings& settings,
                    const std::string& path, PassObserver* observer, ExportResult& result)
{
    std::array<char, kStlBinaryHeaderBytes> header;
    stlBinaryHeader(header);
    out.write(header.data(), header.size());
    // The count is known only after the pass (merging and white cells change
    // it); it is set before the file is committed.
    out.write(stlBinaryCountBytes(0).data(), 4);

    StlBinaryWriter writer(out);
    const PassResult pass = computeSurfaces(picture, settings, writer, observer);
    result.surfaceCount = pass.surfaceCount;
    if (pass.cancelled)
        return false;
    const std::uint64_t facets = writer.finish();
    if (facets > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(path + ": " + std::to_string(facets) +
                               " triangles are more than a binary STL file can count "
                               "(4294967295); save as STL ASCII instead");
    out.seekp(kStlBinaryCountOffset);
    out.write(stlBinaryCountBytes(static_cast<std::uint32_t>(facets)).data(), 4);
    return true;
}

}  // namespace

ExportResult exportRelief(const Picture& picture, const ReliefSettings& settings,
                           const ExportRequest& request, PassObserver* observer)
{
    ExportResult result;
    const std::string& path = request.outputPath;
    bool replaced = false;
    switch (request.kind) {
    case OutputKind::StlAscii:
        replaced = writeFileAtomically(path, [&](std::ostream& out) {
            return writeStlAscii(out, picture, settings, observer, result);
        });
        break;
    case OutputKind::StlBinary:
        replaced = writeFileAtomically(path, [&](std::ostream& out) {
            return writeStlBinary(out, picture, settings, path, observer, result);
        });
        break;
    case OutputKind::Iges:
        replaced = writeFileAtomically(path, [&](std::ostream& out) {
            const PassResult pass =
                writeIges(out, picture, settings, request.sourceName, path, observer);
            result.surfaceCount = pass.surfaceCount;
            return !pass.cancelled;
        });
        break;
    case OutputKind::Preview:
        throw KorvanteError(path + ": the preview writes no file");
    }
    result.cancelled = !replaced;
    return result;
}

const char* savedKindPrefix(OutputKind kind)
{
    switch (kind) {
    case OutputKind::Iges:
        return "IGES ";
    case OutputKind::StlAscii:
        return "STL ASCII ";
    case OutputKind::StlBinary:
        return "STL Binary ";
    case OutputKind::Preview:
        break;
    }
    return "";
}

}  // namespace korvante
