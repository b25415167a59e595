#pragma once
// Every problem the core can report, named by an id, with its English
// wording: a template with %1, %2... where the numbers and names of one case
// go. Front ends word and translate a problem by its id and arguments, never
// by its English text, so rewording a template here cannot break a
// translation silently: the catalogue then lacks the new text, which the
// window's language test notices.
#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvante {

enum class ProblemId {
    // A mistake in the program, never the user's: the only free text (%1).
    ProgramMistake,

    // picture intake
    NoFileName,
    FileDoesNotExist,
    PictureIsAFolder,
    PictureIsNoRegularFile,
    FileCannotBeOpened,
    FileCannotBeRead,
    FileIsEmpty,
    FileIsNoPicture,
    PipedPictureTooLarge,
    PictureSizeImpossible,  // width, height
    PictureTooLarge,        // width, height
    BmpTruncatedInHeader,
    BmpHeaderLayoutUnknown,  // header size
    BmpTruncatedInPalette,
    BmpTruncatedBeforePixels,
    BmpTruncatedInPixels,
    BmpJpegCompressed,
    BmpPngCompressed,
    BmpOs2Compressed,
    BmpCompressionUnknown,     // compression type
    BmpBitCountUnsupported,    // bits a pixel
    BmpRunLengthBitCount,      // bits a pixel
    BmpPaletteTooLarge,        // colours
    PictureHeaderUnreadable,   // format, the decoder's words
    PictureDataUndecodable,    // format, the decoder's words
    JpegArithmeticDataEndsEarly,
    JpegColourSpaceUnknown,    // components
    JpegComponentsUnexpected,  // delivered, expected
    JpegProgressiveIncomplete,
    JpegStoppedAtLine,         // line
    PngChunkBeyondFile,        // chunk type, bytes
    PngRowLayoutUnexpected,
    PreparedPictureEmpty,  // no cell holds a height after the preparation
    PreparedPictureTooLarge,  // width, height resampling would give
    TiffSampleFormatUnsupported,  // bits a sample, sample format
    TiffPhotometricUnsupported,   // photometric interpretation
    TiffChannelsMissing,          // samples a pixel, samples needed
    TiffBlockTooLarge,            // bytes, the limit in bytes
    GeoTiffPixelScaleInvalid,
    GeoTiffNoDataInvalid,         // the tag's text
    AsciiGridKeywordUnknown,      // line, word
    AsciiGridHeaderValueInvalid,  // line, keyword, word
    AsciiGridHeaderIncomplete,    // keyword
    AsciiGridCellSizeInvalid,     // value
    AsciiGridValueNotANumber,     // line, word
    AsciiGridEndsEarly,           // heights read, heights announced
    AsciiGridTooManyValues,       // heights announced, line
    GridWithoutHeights,

    // saving
    CannotCreateFile,
    TargetIsNoRegularFile,
    WriteError,
    CannotReplaceFile,
    CannotWriteFile,
    CannotFollowSymbolicLink,
    TargetIsThePicture,  // the picture's path
    ReliefWouldBeEmpty,
    NoSurfaceLeft,
    NoTemporaryFolder,
    CannotCreateTemporaryFile,  // folder
    TemporaryFileWriteError,    // temporary file
    TemporaryFileReadError,     // temporary file
    ZipCannotStart,             // libzip's words
    ZipCannotAddFile,           // libzip's words
    ZipCannotDateFile,          // libzip's words
    ZipCannotWrite,             // libzip's words
    ThreeMfCompressionOutOfMemory,
    ThreeMfCannotCompress,
    ThreeMfCannotAddModel,
    SourceDateEpochMalformed,  // the variable's value

    // what a format cannot hold
    IgesFileNamesTooLong,
    IgesTooManySurfaces,  // surfaces, lines a section may have
    IgesSectionTooLong,   // lines a section may have
    IgesDateUnwritable,   // seconds since 1970
    SimplifiedReliefNotInFormat,  // format, the formats that hold it
    SolidNotInFormat,             // format, the formats that hold it
    LithophaneNotInFormat,        // format, the formats that hold it
    StlBinaryTooManyTriangles,  // triangles
    StlAsciiCornersAlikeAtAnyDecimals,
    StlAsciiTooFewDecimals,  // decimals given, decimals needed

    // the watertight solid and its simplification
    SolidPictureTooThin,
    SolidCannotMergeFlatRuns,
    SolidWouldBeEmpty,
    SolidNoThicknessEmbossed,
    SolidNoThicknessEngraved,
    SolidTooManyVertices,  // vertices
    SimplifyTooManyPixels,
    SimplifyBudgetTakenByFrame,  // triangles beside the top, budget
    SimplifyBudgetTooSmall,      // triangles needed, budget

    // a B-spline surface fitted to the relief
    FitPictureTooThin,
    FitLeftOutCells,

    // reading a mesh to check it
    MeshLineCoordinateMissing,     // line
    MeshLineNotANumber,            // line, word
    MeshLineVertexOutsideFacet,    // line
    MeshLineFacetTooManyVertices,  // line
    MeshLineFacetVertexCount,      // line, vertices
    MeshLineKeywordUnknown,        // line, word
    MeshLineNotAVertexNumber,      // line, word
    MeshLineVertexMissing,         // line, vertex number
    MeshLineFaceTooFewVertices,    // line
    MeshLineVertexWithoutNumber,   // line, attribute
    MeshLineTriangleVertexMissing, // line
    MeshEndsInsideFacet,
    MeshTooShortForStl,
    MeshStlEndsEarly,           // triangles read, triangles announced
    MeshPackageOutOfMemory,
    MeshPackageEntryMissing,    // entry, libzip's words
    MeshPackageEntryUnreadable, // entry, libzip's words
    MeshPackageXmlMalformed,    // entry, line, expat's words
    MeshPackageWithoutModel,    // entry
    MeshPackageUnreadable,      // libzip's words
    MeshFileEmpty,
    MeshLineTooLong,  // line, the limit in bytes
    MeshPackageTokenTooLong,  // entry, line, the limit in bytes
    MeshPipedPackageTooLarge,  // the limit in bytes
    MeshPackageEntryTooLarge,  // entry, the limit in bytes
    MeshPackageTooDeep,        // entry, line, the limit in levels
    MeshOutOfMemory,
    MeshFormatUnknown,
    MeshFileCannotBeRead,
    MeshFileIsAFolder,
    MeshFileCannotBeOpened,
    MeshTooManyVertices,

    // a lithophane
    LithophanePictureTooSmall,  // the fewest columns
    LithophaneRadiusTooSmall,   // radius, the thickest part inside it
    CalibrationTooFewSteps,     // steps usable, steps needed, steps in all
    CalibrationNoFalloff,

    // a relief at true scale
    TrueScaleNeedsCellSize,
    TrueScaleDepthOutOfRange,  // exaggeration, depth, unit, least depth, greatest depth

    // the desktop's 3D preview
    OpenGlUnavailable,  // stays last, for kProblemCount
};

// A new id gets its line in the table of problem.cpp, at the same place;
// the table does not compile while it lists fewer or in another order.
inline constexpr std::size_t kProblemCount = static_cast<std::size_t>(ProblemId::OpenGlUnavailable) + 1;

struct ProblemTemplate {
    ProblemId id;
    const char* english;  // translated in the context "korvante::Problem"
};

// Every problem, in the order of ProblemId.
std::span<const ProblemTemplate> problemTemplates();

const char* problemTemplate(ProblemId id);

// The template with %1..%9 replaced by the arguments in one pass, so an
// argument that itself holds "%2" stays as it is. A placeholder without an
// argument stays too.
std::string fillInProblem(std::string_view templateText, const std::vector<std::string>& arguments);

// One problem as raised: its id and the numbers and names of this case, in
// the order of the template's placeholders. Converts from a bare id for the
// problems without arguments.
class Problem {
public:
    template <typename... Arguments>
    Problem(ProblemId id, const Arguments&... arguments)  // NOLINT(google-explicit-constructor)
        : id_(id), arguments_{argumentText(arguments)...}
    {
    }

    ProblemId id() const noexcept { return id_; }
    const std::vector<std::string>& arguments() const noexcept { return arguments_; }
    // The English wording, arguments filled in.
    std::string english() const;

private:
    static std::string argumentText(std::string_view text) { return std::string(text); }
    template <std::integral Number>
        requires(!std::same_as<Number, bool> && !std::same_as<Number, char>)
    static std::string argumentText(Number number)
    {
        return std::to_string(number);
    }

    ProblemId id_;
    std::vector<std::string> arguments_;
};

}  // namespace korvante
