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

void WriteLine(std::ostream& out, const char* text)
{
    out.write(text, static_cast<std::streamsize>(std::strlen(text)));
    out.write("\r\n", 2);
}

bool WriteStlAscii(std::ostream& out, const TPicture& picture, const TReliefSettings& settings,
                   PassObserver* observer, TExportResult& result)
{
    WriteLine(out, StlAsciiSolidLine());
    StlAsciiWriter writer(out, settings.Werte.Stellen);
    const TPassResult pass = ComputeSurfaces(picture, settings, writer, observer);
    result.SurfaceCount = pass.SurfaceCount;
    if (pass.Cancelled)
        return false;
    writer.Finish();
    WriteLine(out, StlAsciiEndSolidLine());
    return true;
}

bool WriteStlBinary(std::ostream& out, const TPicture& picture, const TReliefSettings& settings,
                    const std::string& path, PassObserver* observer, TExportResult& result)
{
    std::array<char, kStlBinaryHeaderBytes> header;
    StlBinaryHeader(header);
    out.write(header.data(), header.size());
    // The count is known only after the pass (merging and white cells change
    // it); it is set before the file is committed.
    out.write(StlBinaryCountBytes(0).data(), 4);

    StlBinaryWriter writer(out);
    const TPassResult pass = ComputeSurfaces(picture, settings, writer, observer);
    result.SurfaceCount = pass.SurfaceCount;
    if (pass.Cancelled)
        return false;
    const std::uint64_t facets = writer.Finish();
    if (facets > std::numeric_limits<std::uint32_t>::max())
        throw FormatLimitError(path + ": " + std::to_string(facets) +
                               " triangles are more than a binary STL file can count "
                               "(4294967295); save as STL ASCII instead");
    out.seekp(kStlBinaryCountOffset);
    out.write(StlBinaryCountBytes(static_cast<std::uint32_t>(facets)).data(), 4);
    return true;
}

}  // namespace

TExportResult ExportRelief(const TPicture& picture, const TReliefSettings& settings,
                           const TExportRequest& request, PassObserver* observer)
{
    TExportResult result;
    const std::string& path = request.OutputPath;
    bool replaced = false;
    switch (request.Kind) {
    case TOutputKind::okStlAscii:
        replaced = WriteFileAtomically(path, [&](std::ostream& out) {
            return WriteStlAscii(out, picture, settings, observer, result);
        });
        break;
    case TOutputKind::okStlBinary:
        replaced = WriteFileAtomically(path, [&](std::ostream& out) {
            return WriteStlBinary(out, picture, settings, path, observer, result);
        });
        break;
    case TOutputKind::okIges:
        replaced = WriteFileAtomically(path, [&](std::ostream& out) {
            const TPassResult pass =
                WriteIges(out, picture, settings, request.SourceName, path, observer);
            result.SurfaceCount = pass.SurfaceCount;
            return !pass.Cancelled;
        });
        break;
    case TOutputKind::okPreview:
        throw KorvanteError(path + ": the preview writes no file");
    }
    result.Cancelled = !replaced;
    return result;
}

const char* SavedKindPrefix(TOutputKind kind)
{
    switch (kind) {
    case TOutputKind::okIges:
        return "IGES ";
    case TOutputKind::okStlAscii:
        return "STL ASCII ";
    case TOutputKind::okStlBinary:
        return "STL Binary ";
    case TOutputKind::okPreview:
        break;
    }
    return "";
}

}  // namespace korvante
