#pragma once
// The file formats a relief can be saved in, each described once: its names,
// extensions, the texts front ends show for it, its size estimate, its limit
// and its writer. Front ends list, parse and pick formats from this table, so
// a new format is one more entry here and its writer.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "relief/figures.h"
#include "relief/gray_raster.h"
#include "relief/pass.h"
#include "relief/relief_settings.h"

// lupdate finds the texts marked with it; the core itself needs no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace korvante {

enum class FormatId { Iges, StlAscii, StlBinary, ThreeMf, Obj };

// Writes the whole file of one pass into out, which is seekable. sourceName
// is the picture (absolute path), outputPath the file being made; both may be
// written into the file. A cancelled pass returns with cancelled set.
using FormatWriter = PassResult (*)(std::ostream& out, const Picture& picture,
                                    const ReliefSettings& settings, const std::string& sourceName,
                                    const std::string& outputPath, PassObserver* observer);

struct OutputFormat {
    FormatId id;
    const char* name;     // in running English text: "STL binary"
    const char* cliName;  // korvante-cli --format: "stl-binary"
    // Extensions with their point; the first is the one a file gets.
    std::vector<const char*> extensions;
    // Whether an output name with one of the extensions picks this format when
    // none is given: one format per extension claims it.
    bool claimsExtensions;
    // Save dialog filter, translated in the context "OutputFormat".
    const char* dialogFilter;
    // Start of the status text of a finished save: "STL Binary ".
    const char* statusPrefix;
    // The desktop window's row for the size estimate: its caption and the
    // hint of caption and value, translated in the context "OutputFormat".
    const char* sizeCaption;
    const char* sizeHint;
    // Estimated file size in kB (1024 bytes) before any pass has run:
    // unoptimised, every white cell included.
    float (*estimateKb)(std::int64_t surfaces, int decimals);
    // How many surfaces one file holds when no coordinate reaches
    // maxAbsCoordinate in magnitude; null when the format sets no limit a
    // window should warn about.
    std::int64_t (*maxSurfaces)(int decimals, double maxAbsCoordinate);
    FormatWriter write;
    // Whether the format always holds the watertight solid, whatever the
    // watertight setting says.
    bool carriesSolid = false;
    // Estimated file size in kB of the watertight solid with this many
    // triangles and vertices; null for a format that cannot hold it.
    float (*estimateSolidKb)(std::int64_t triangles, std::int64_t vertices, int decimals) = nullptr;
};

// Every format in the order front ends list them: IGES, STL ASCII, STL binary,
// 3MF, OBJ.
const std::vector<OutputFormat>& outputFormats();

const OutputFormat& outputFormat(FormatId id);

// The format with this command-line name; none for an unknown name.
std::optional<FormatId> formatNamed(std::string_view cliName);

// The format an output name's extension picks (any letter case); none when no
// format claims it.
std::optional<FormatId> formatForExtension(const std::string& path);

// Whether a save in format with these settings writes the watertight solid.
bool writesSolid(const OutputFormat& format, const ReliefSettings& settings);

// The estimated size in kB of a save in format: of the watertight solid when
// the save writes it and its counts are known, else of the standard pieces.
float estimatedKb(const OutputFormat& format, const Figures& figures,
                  const ReliefSettings& settings);

// Whether surfaces fit one file of format by its limit; always for a format
// without one.
bool surfacesFit(const OutputFormat& format, std::int64_t surfaces, int decimals,
                 double maxAbsCoordinate);

}  // namespace korvante
