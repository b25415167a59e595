/*
 * A single table, kFormats, describes every output format, and each lookup scans it in table
 * order, returning the first match. settingsForFormat turns the user's settings into the ones a
 * save in a given format builds from. writesMesh, formatHolds, modelNotInFormatProblem and
 * estimatedKb all decide from those adapted settings rather than the raw ones, so a format that
 * holds meshes only is always judged by its watertight solid.
 */
#include "writers/output_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "relief/errors.h"
#include "writers/iges/iges_export.h"
#include "writers/iges/iges_limits.h"
#include "relief/settings_rules.h"
#include "writers/mesh/mesh_files.h"
#include "writers/stl/stl_ascii_file.h"
#include "writers/stl/stl_binary_file.h"

namespace korvante {

namespace {

// The estimates are single precision: the desktop window shows them so, and
// korvante-cli --info prints the same figures.
const std::vector<OutputFormat> kFormats = {
    {FormatId::Iges, "IGES", "iges", {".igs", ".iges"}, true,
     QT_TRANSLATE_NOOP("OutputFormat", "IGES (*.igs *.iges)"), "IGES ",
     QT_TRANSLATE_NOOP("OutputFormat", "IGES about"),
     QT_TRANSLATE_NOOP("OutputFormat", "estimated size of the IGES file to be stored"),
     [](std::int64_t surfaces, int) {
         const float n = static_cast<float>(surfaces);
         // A flat 492 bytes per surface: 1000 surfaces give 492000 / 1024, about 480.5 kB.
         return n * 492.0f / 1024.0f;
     },
     [](int decimals, double maxAbsCoordinate) {
         return igesMaxSurfaces(decimals, maxAbsCoordinate);
     },
     writeIges, kinds(ModelKind::Pieces)},
    {FormatId::StlAscii, "STL ASCII", "stl-ascii", {".stl"}, false,
     QT_TRANSLATE_NOOP("OutputFormat", "STL ASCII (*.stl)"), "STL ASCII ",
     QT_TRANSLATE_NOOP("OutputFormat", "STL ASCII about"),
     QT_TRANSLATE_NOOP("OutputFormat", "estimated size of the STL ASCII file to be stored"),
     [](std::int64_t surfaces, int decimals) {
         const float n = static_cast<float>(surfaces);
         // Each decimal beyond the first adds 12 bytes to a triangle's text; 3 decimals give 2 *
         // 12 + 166 = 190 bytes.
         const float bytesPerTriangle = static_cast<float>((decimals - 1) * 12 + 166);
         // A surface is two triangles, plus 35 bytes around them: 1000 surfaces at 3 decimals give
         // (2 * 1000 * 190 + 35) / 1024, about 371.1 kB.
         return (2.0f * n * bytesPerTriangle + 35.0f) / 1024.0f;
     },
     nullptr, writeStlAsciiFile, ModelKind::Pieces | ModelKind::Mesh,
     [](std::int64_t triangles, std::int64_t, int decimals) {
         const float bytesPerTriangle = static_cast<float>((decimals - 1) * 12 + 166);
         return (static_cast<float>(triangles) * bytesPerTriangle + 35.0f) / 1024.0f;
     }},
    {FormatId::StlBinary, "STL binary", "stl-binary", {".stl"}, true,
     QT_TRANSLATE_NOOP("OutputFormat", "STL Binary (*.stl)"), "STL Binary ",
     QT_TRANSLATE_NOOP("OutputFormat", "STL Binary about"),
     QT_TRANSLATE_NOOP("OutputFormat", "estimated size of the STL Binary file to be stored"),
     [](std::int64_t surfaces, int) {
         const float n = static_cast<float>(surfaces);
         // 50 bytes per triangle, two triangles per surface, plus an 84-byte header: 1000 surfaces
         // give 100084 / 1024, about 97.7 kB.
         return (n * 50.0f * 2.0f + 84.0f) / 1024.0f;
     },
     nullptr, writeStlBinaryFile, ModelKind::Pieces | ModelKind::Mesh,
     [](std::int64_t triangles, std::int64_t, int) {
         // Same per-triangle and header bytes as above, but counting the solid's own triangles
         // instead of two per surface.
         return (static_cast<float>(triangles) * 50.0f + 84.0f) / 1024.0f;
     }},
    // Measured on photographs: a triangle takes about 7 bytes once the model
    // is compressed and a vertex about 8.5; an OBJ "f" line about 22 bytes
    // and a "v" line 28. Without the solid's counts, a piece is two triangles
    // and about one vertex.
    {FormatId::ThreeMf, "3MF", "3mf", {".3mf"}, true,
     QT_TRANSLATE_NOOP("OutputFormat", "3MF (*.3mf)"), "3MF ",
     QT_TRANSLATE_NOOP("OutputFormat", "3MF about"),
     QT_TRANSLATE_NOOP("OutputFormat", "estimated size of the 3MF file to be stored"),
     [](std::int64_t surfaces, int) { return static_cast<float>(surfaces) * 23.0f / 1024.0f; },
     nullptr, write3mfFile, kinds(ModelKind::Mesh),
     [](std::int64_t triangles, std::int64_t vertices, int) {
         // The extra 1024 bytes cover the package around the mesh: 1000 triangles and 500 vertices
         // give (7000 + 4250 + 1024) / 1024, about 12 kB.
         return (static_cast<float>(triangles) * 7.0f + static_cast<float>(vertices) * 8.5f + 1024.0f) /
                1024.0f;
     }},
    {FormatId::Obj, "OBJ", "obj", {".obj"}, true,
     QT_TRANSLATE_NOOP("OutputFormat", "OBJ (*.obj)"), "OBJ ",
     QT_TRANSLATE_NOOP("OutputFormat", "OBJ about"),
     QT_TRANSLATE_NOOP("OutputFormat", "estimated size of the OBJ file to be stored"),
     [](std::int64_t surfaces, int) { return static_cast<float>(surfaces) * 72.0f / 1024.0f; },
     nullptr, writeObjFile, kinds(ModelKind::Mesh),
     [](std::int64_t triangles, std::int64_t vertices, int) {
         // The per-surface figure above, 72, is 2 * 22 + 28: two "f" lines and one "v" line, just
         // as 3MF's 23 is about 2 * 7 + 8.5.
         return (static_cast<float>(triangles) * 22.0f + static_cast<float>(vertices) * 28.0f + 64.0f) /
                1024.0f;
     }},
};

std::string lowercase(std::string s)
{
    // The cast to unsigned char keeps std::tolower from receiving a negative char, which it does
    // not accept.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

const std::vector<OutputFormat>& outputFormats() { return kFormats; }

const OutputFormat& outputFormat(FormatId id)
{
    for (const OutputFormat& format : kFormats)
        if (format.id == id)
            return format;
    // An id missing from the table is a programming error, not a user one.
    throw LogicError("no output format with this id");
}

std::optional<FormatId> formatNamed(std::string_view cliName)
{
    for (const OutputFormat& format : kFormats)
        if (cliName == format.cliName)
            return format.id;
    return std::nullopt;
}

std::optional<FormatId> formatForExtension(const std::string& path)
{
    // Only the last extension counts and case is ignored: "model.STL" gives ".stl"; a name without
    // an extension gives an empty string, which no format lists.
    const std::string extension = lowercase(std::filesystem::path(path).extension().string());
    for (const OutputFormat& format : kFormats) {
        // STL ASCII and STL binary share ".stl", but only STL binary claims it, so ".stl" picks
        // STL binary.
        if (!format.claimsExtensions)
            continue;
        for (const char* claimed : format.extensions)
            if (extension == claimed)
                return format.id;
    }
    return std::nullopt;
}

ReliefSettings settingsForFormat(const OutputFormat& format, const ReliefSettings& settings)
{
    // 3MF and OBJ hold no pieces, so their settings are those of the watertight solid.
    if (!holds(format.holds, ModelKind::Pieces))
        return settingsForMeshOnlyFormat(settings);
    return normaliseSettings(settings).settings;
}

bool writesMesh(const OutputFormat& format, const ReliefSettings& settings)
{
    // Both tests are needed: a pieces-only format like IGES never writes a mesh, even when its
    // settings would make one.
    return holds(format.holds, ModelKind::Mesh) &&
           modelKindOf(settingsForFormat(format, settings)) == ModelKind::Mesh;
}

bool formatHolds(const OutputFormat& format, const ReliefSettings& settings)
{
    return holds(format.holds, modelKindOf(settingsForFormat(format, settings)));
}

std::vector<FormatId> formatsHolding(ModelKind kind)
{
    std::vector<FormatId> ids;
    for (const OutputFormat& format : kFormats)
        if (holds(format.holds, kind))
            ids.push_back(format.id);
    return ids;
}

Problem modelNotInFormatProblem(const OutputFormat& format, const ReliefSettings& settings)
{
    // A format of meshes only makes the solid of any settings, so only a
    // mesh can be refused.
    std::string holders;
    // Holders are joined in table order, e.g. "STL ASCII, STL binary, 3MF, OBJ".
    for (const FormatId id : formatsHolding(ModelKind::Mesh))
        holders += (holders.empty() ? "" : ", ") + std::string(outputFormat(id).name);
    const ReliefSettings made = settingsForFormat(format, settings);
    // A lithophane is named first even when it is also simplified; a plain solid is the remaining
    // case.
    const ProblemId id = made.shape == ModelShape::Lithophane ? ProblemId::LithophaneNotInFormat
                         : made.simplify                      ? ProblemId::SimplifiedReliefNotInFormat
                                                              : ProblemId::SolidNotInFormat;
    return Problem(id, std::string_view(format.name), holders);
}

float estimatedKb(const OutputFormat& format, const Figures& figures, const ReliefSettings& settings)
{
    // A solid triangle count of zero means the counts are not known yet, so the per-surface
    // estimate is used instead. Every mesh-holding entry in the table sets estimateSolidKb.
    if (writesMesh(format, settings) && figures.solidTriangles > 0)
        return format.estimateSolidKb(figures.solidTriangles, figures.solidVertices,
                                      settings.dimensions.decimals);
    return format.estimateKb(figures.surfaces, settings.dimensions.decimals);
}

bool surfacesFit(const OutputFormat& format, std::int64_t surfaces, int decimals,
                 double maxAbsCoordinate)
{
    // A null maxSurfaces means no limit, so every count fits; in the table only IGES has a limit.
    return !format.maxSurfaces || surfaces <= format.maxSurfaces(decimals, maxAbsCoordinate);
}

}  // namespace korvante
