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
#include "relief/model.h"
#include "relief/pass.h"
#include "relief/problem.h"
#include "relief/relief_settings.h"
#include "writers/write_options.h"

// lupdate finds the texts marked with it; the core itself needs no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace korvante {

enum class FormatId { Iges, StlAscii, StlBinary, ThreeMf, Obj };

// Writes the whole file of a model into out, which is seekable; the model is
// of a kind the format holds. A cancelled pass returns with cancelled set.
using FormatWriter = PassResult (*)(std::ostream& out, const ReliefModel& model,
                                    const WriteOptions& options, PassObserver* observer);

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
    // The kinds of model the format holds. One that holds meshes only
    // writes the watertight solid of any relief settings.
    ModelKinds holds = kinds(ModelKind::Pieces);
    // Estimated file size in kB of a mesh with this many triangles and
    // vertices; null for a format that holds no mesh.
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

// The settings a save in format builds its model from: normalised, and for a
// format that holds meshes only, those of the watertight solid.
ReliefSettings settingsForFormat(const OutputFormat& format, const ReliefSettings& settings);

// Whether a save in format with these settings writes a mesh (false for a
// format that would refuse the mesh).
bool writesMesh(const OutputFormat& format, const ReliefSettings& settings);

// Whether format holds the model these settings make.
bool formatHolds(const OutputFormat& format, const ReliefSettings& settings);

// The problem of a save whose model format does not hold: "the watertight
// solid is a triangle mesh, which IGES does not hold; save it in one of these
// formats: STL ASCII, ...".
Problem modelNotInFormatProblem(const OutputFormat& format, const ReliefSettings& settings);

// The formats that hold this kind of model, in table order.
std::vector<FormatId> formatsHolding(ModelKind kind);

// The estimated size in kB of a save in format: of the mesh when the save
// writes one and its counts are known, else of the standard pieces.
float estimatedKb(const OutputFormat& format, const Figures& figures,
                  const ReliefSettings& settings);

// Whether surfaces fit one file of format by its limit; always for a format
// without one.
bool surfacesFit(const OutputFormat& format, std::int64_t surfaces, int decimals,
                 double maxAbsCoordinate);

}  // namespace korvante
