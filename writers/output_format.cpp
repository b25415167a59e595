#include "writers/output_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "relief/errors.h"
#include "writers/iges/iges_export.h"
#include "writers/iges/iges_limits.h"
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
         return n * 492.0f / 1024.0f;
     },
     [](int decimals, double maxAbsCoordinate) {
         return igesMaxSurfaces(decimals, maxAbsCoordinate);
     },
     writeIges},
    {FormatId::StlAscii, "STL ASCII", "stl-ascii", {".stl"}, false,
     QT_TRANSLATE_NOOP("OutputFormat", "STL ASCII (*.stl)"), "STL ASCII ",
     QT_TRANSLATE_NOOP("OutputFormat", "STL ASCII about"),
     QT_TRANSLATE_NOOP("OutputFormat", "estimated size of the STL ASCII file to be stored"),
     [](std::int64_t surfaces, int decimals) {
         const float n = static_cast<float>(surfaces);
         const float bytesPerTriangle = static_cast<float>((decimals - 1) * 12 + 166);
         return (2.0f * n * bytesPerTriangle + 35.0f) / 1024.0f;
     },
     nullptr, writeStlAsciiFile},
    {FormatId::StlBinary, "STL binary", "stl-binary", {".stl"}, true,
     QT_TRANSLATE_NOOP("OutputFormat", "STL Binary (*.stl)"), "STL Binary ",
     QT_TRANSLATE_NOOP("OutputFormat", "STL Binary about"),
     QT_TRANSLATE_NOOP("OutputFormat", "estimated size of the STL Binary file to be stored"),
     [](std::int64_t surfaces, int) {
         const float n = static_cast<float>(surfaces);
         return (n * 50.0f * 2.0f + 84.0f) / 1024.0f;
     },
     nullptr, writeStlBinaryFile},
};

std::string lowercase(std::string s)
{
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
    const std::string extension = lowercase(std::filesystem::path(path).extension().string());
    for (const OutputFormat& format : kFormats) {
        if (!format.claimsExtensions)
            continue;
        for (const char* claimed : format.extensions)
            if (extension == claimed)
                return format.id;
    }
    return std::nullopt;
}

bool surfacesFit(const OutputFormat& format, std::int64_t surfaces, int decimals,
                 double maxAbsCoordinate)
{
    return !format.maxSurfaces || surfaces <= format.maxSurfaces(decimals, maxAbsCoordinate);
}

}  // namespace korvante
