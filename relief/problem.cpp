/*
 * Holds the English message template of every problem in one table indexed by its ProblemId, and
 * checks while compiling that the table lists the ids in enum order. It also fills a template's
 * %1..%9 markers with a problem's arguments. Where QT_TRANSLATE_NOOP is not already defined it
 * yields its text unchanged, so each row is a plain id and string literal either way.
 * problemTemplate looks up an id's text by index, and fillInProblem substitutes arguments into any
 * template text. Problem::english joins the two for a problem's id_ and arguments_.
 */
#include "relief/problem.h"

#include <array>
#include <cstddef>

// lupdate finds the texts marked with it; the core itself needs no Qt.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace korvante {

namespace {

using enum ProblemId;

// The English wording is what korvante-cli prints and what() tells, so a
// changed text here changes both, and needs a new German translation.
constexpr ProblemTemplate kTemplates[] = {
    {ProgramMistake, QT_TRANSLATE_NOOP("korvante::Problem", "%1")},

    // picture intake
    {NoFileName, QT_TRANSLATE_NOOP("korvante::Problem", "no file name was given")},
    {FileDoesNotExist, QT_TRANSLATE_NOOP("korvante::Problem", "the file does not exist")},
    {PictureIsAFolder, QT_TRANSLATE_NOOP("korvante::Problem", "it is a folder, not a picture file")},
    {PictureIsNoRegularFile,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "it is not a regular file (a pipe, device or socket); only picture files can "
                       "be opened")},
    {FileCannotBeOpened, QT_TRANSLATE_NOOP("korvante::Problem", "the file cannot be opened")},
    {FileCannotBeRead, QT_TRANSLATE_NOOP("korvante::Problem", "the file cannot be read")},
    {FileIsEmpty, QT_TRANSLATE_NOOP("korvante::Problem", "the file is empty")},
    {FileIsNoPicture,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the file is not a BMP, JPEG, PNG or TIFF picture nor an ESRI ASCII grid")},
    {PipedPictureTooLarge,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the picture read from a pipe is larger than 1 GB; save it as a file first")},
    {PictureSizeImpossible,
     QT_TRANSLATE_NOOP("korvante::Problem", "its header announces an impossible size of %1 x %2 pixels")},
    {PictureTooLarge,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "its size of %1 x %2 pixels is too large (at most 65535 pixels a side and "
                       "1073741824 pixels in all)")},
    {BmpTruncatedInHeader,
     QT_TRANSLATE_NOOP("korvante::Problem", "the BMP file is truncated inside its header")},
    {BmpHeaderLayoutUnknown,
     QT_TRANSLATE_NOOP("korvante::Problem", "the BMP header has an unknown layout (size %1)")},
    {BmpTruncatedInPalette,
     QT_TRANSLATE_NOOP("korvante::Problem", "the BMP file is truncated inside its palette")},
    {BmpTruncatedBeforePixels,
     QT_TRANSLATE_NOOP("korvante::Problem", "the BMP file is truncated before its pixel data")},
    {BmpTruncatedInPixels,
     QT_TRANSLATE_NOOP("korvante::Problem", "the BMP file is truncated inside its pixel data")},
    {BmpJpegCompressed,
     QT_TRANSLATE_NOOP("korvante::Problem", "JPEG-compressed BMP pictures are not supported")},
    {BmpPngCompressed,
     QT_TRANSLATE_NOOP("korvante::Problem", "PNG-compressed BMP pictures are not supported")},
    {BmpOs2Compressed,
     QT_TRANSLATE_NOOP("korvante::Problem", "OS/2 Huffman or RLE24-compressed BMP pictures are not supported")},
    {BmpCompressionUnknown,
     QT_TRANSLATE_NOOP("korvante::Problem", "BMP compression type %1 is not supported")},
    {BmpBitCountUnsupported,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "BMP pictures with %1 bits a pixel are not supported (only 1, 4, 8, 16, 24 and 32)")},
    {BmpRunLengthBitCount,
     QT_TRANSLATE_NOOP("korvante::Problem", "the BMP header is damaged (run-length coding with %1 bits a pixel)")},
    {BmpPaletteTooLarge,
     QT_TRANSLATE_NOOP("korvante::Problem", "the BMP header is damaged (a palette of %1 colours)")},
    {PictureHeaderUnreadable,
     QT_TRANSLATE_NOOP("korvante::Problem", "the %1 header cannot be read (%2)")},
    {PictureDataUndecodable,
     QT_TRANSLATE_NOOP("korvante::Problem", "the %1 data cannot be decoded (%2)")},
    {JpegArithmeticDataEndsEarly,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the JPEG data cannot be decoded (the arithmetic-coded data ends before the "
                       "picture is complete)")},
    {JpegColourSpaceUnknown,
     QT_TRANSLATE_NOOP("korvante::Problem", "the JPEG uses an unknown colour space with %1 components")},
    {JpegComponentsUnexpected,
     QT_TRANSLATE_NOOP("korvante::Problem", "the JPEG decoder delivered %1 components instead of %2")},
    {JpegProgressiveIncomplete,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the progressive JPEG ends before its last scan (the picture would be blurred)")},
    {JpegStoppedAtLine, QT_TRANSLATE_NOOP("korvante::Problem", "the JPEG decoder stopped at line %1")},
    {PngChunkBeyondFile,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the PNG data cannot be decoded (its chunk \"%1\" claims %2 bytes, more than "
                       "the file holds: the file is cut short or damaged)")},
    {PngRowLayoutUnexpected,
     QT_TRANSLATE_NOOP("korvante::Problem", "the PNG data cannot be decoded (unexpected row layout)")},
    {PreparedPictureEmpty,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "no pixel holds a height to prepare: every pixel is left out")},
    {PreparedPictureTooLarge,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "resampling would make %1 x %2 pixels, more than 65535 a side or "
                       "1073741824 in all; choose a larger pitch or a smaller largest side")},
    {TiffSampleFormatUnsupported,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "TIFF pictures with %1 bits a sample of sample format %2 are not supported (only "
                       "8-, 16- and 32-bit integers and 32- and 64-bit floats)")},
    {TiffPhotometricUnsupported,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "TIFF pictures of photometric interpretation %1 are not supported (only gray, "
                       "RGB, palette and JPEG-compressed YCbCr)")},
    {TiffChannelsMissing,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the TIFF picture has %1 samples a pixel, fewer than the %2 its colours need")},
    {TiffBlockTooLarge,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "a strip or tile of the TIFF picture needs %1 bytes, more than the %2 bytes one "
                       "may take; save it with smaller strips or tiles")},
    {GeoTiffPixelScaleInvalid,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the GeoTIFF pixel scale (tag 33550) is damaged: it must hold two positive "
                       "numbers")},
    {GeoTiffNoDataInvalid,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the GeoTIFF no-data value (tag 42113) \"%1\" is not a number")},
    {AsciiGridKeywordUnknown,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "line %1: \"%2\" is not a keyword of an ESRI ASCII grid header")},
    {AsciiGridHeaderValueInvalid,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "line %1: \"%3\" is no valid value for %2 in the ESRI ASCII grid header")},
    {AsciiGridHeaderIncomplete,
     QT_TRANSLATE_NOOP("korvante::Problem", "the ESRI ASCII grid header has no %1")},
    {AsciiGridCellSizeInvalid,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the cell size of the ESRI ASCII grid must be a positive number, not %1")},
    {AsciiGridValueNotANumber,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: the height \"%2\" is not a number")},
    {AsciiGridEndsEarly,
     QT_TRANSLATE_NOOP("korvante::Problem", "the ESRI ASCII grid ends after %1 of its %2 heights")},
    {AsciiGridTooManyValues,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the ESRI ASCII grid holds more than the %1 heights its header announces "
                       "(line %2)")},
    {GridWithoutHeights,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "every cell of the grid is no-data; there is no height to model")},

    // saving
    {CannotCreateFile, QT_TRANSLATE_NOOP("korvante::Problem", "cannot create the file")},
    {TargetIsNoRegularFile,
     QT_TRANSLATE_NOOP("korvante::Problem", "not a regular file; give the name of a file to write")},
    {WriteError, QT_TRANSLATE_NOOP("korvante::Problem", "write error")},
    {CannotReplaceFile, QT_TRANSLATE_NOOP("korvante::Problem", "cannot replace the file")},
    {CannotWriteFile, QT_TRANSLATE_NOOP("korvante::Problem", "cannot write the file")},
    {CannotFollowSymbolicLink,
     QT_TRANSLATE_NOOP("korvante::Problem", "cannot follow the symbolic link")},
    {TargetIsThePicture,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "is the picture %1; writing the model there would destroy it, choose another name")},
    {ReliefWouldBeEmpty,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the relief would have no surfaces: the picture must be at least 2x2 pixels, or "
                       "the box must be on")},
    {NoSurfaceLeft,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the relief has no surfaces: every pixel is white and white is left out; keep "
                       "white or turn the box on")},
    {NoTemporaryFolder, QT_TRANSLATE_NOOP("korvante::Problem", "no folder for temporary files")},
    {CannotCreateTemporaryFile,
     QT_TRANSLATE_NOOP("korvante::Problem", "cannot create a temporary file in %1")},
    {TemporaryFileWriteError,
     QT_TRANSLATE_NOOP("korvante::Problem", "write error in the temporary file %1")},
    {TemporaryFileReadError,
     QT_TRANSLATE_NOOP("korvante::Problem", "read error in the temporary file %1")},
    {ZipCannotStart, QT_TRANSLATE_NOOP("korvante::Problem", "cannot start the ZIP container (%1)")},
    {ZipCannotAddFile,
     QT_TRANSLATE_NOOP("korvante::Problem", "cannot add a file to the ZIP container (%1)")},
    {ZipCannotDateFile,
     QT_TRANSLATE_NOOP("korvante::Problem", "cannot date a file in the ZIP container (%1)")},
    {ZipCannotWrite, QT_TRANSLATE_NOOP("korvante::Problem", "cannot write the ZIP container (%1)")},
    {ThreeMfCompressionOutOfMemory,
     QT_TRANSLATE_NOOP("korvante::Problem", "cannot start compressing the 3MF model (out of memory)")},
    {ThreeMfCannotCompress, QT_TRANSLATE_NOOP("korvante::Problem", "cannot compress the 3MF model")},
    {ThreeMfCannotAddModel,
     QT_TRANSLATE_NOOP("korvante::Problem", "cannot add the 3MF model to the ZIP container")},
    {SourceDateEpochMalformed,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not \"%1\"")},

    // what a format cannot hold
    {IgesFileNamesTooLong,
     QT_TRANSLATE_NOOP("korvante::Problem", "the file names are too long for an IGES file")},
    {IgesTooManySurfaces,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the relief has too many surfaces for IGES (%1 surfaces would pass the %2 "
                       "lines a section may have). Turn on optimisation, use a smaller picture, or "
                       "save as STL.")},
    {IgesSectionTooLong,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the relief has too many surfaces for IGES (a section of the file would pass "
                       "%1 lines). Turn on optimisation, use a smaller picture, or save as STL.")},
    {IgesDateUnwritable,
     QT_TRANSLATE_NOOP("korvante::Problem", "the date %1 cannot be written into an IGES file")},
    {SimplifiedReliefNotInFormat,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "a simplified relief is a triangle mesh, which %1 does not hold; save it "
                       "in one of these formats: %2")},
    {SolidNotInFormat,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the watertight solid is a triangle mesh, which %1 does not hold; save it "
                       "in one of these formats: %2")},
    {LithophaneNotInFormat,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "a lithophane is a triangle mesh, which %1 does not hold; save it in one of "
                       "these formats: %2")},
    {StlBinaryTooManyTriangles,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "%1 triangles are more than a binary STL file can count (4294967295); save "
                       "as STL ASCII instead")},
    {StlAsciiCornersAlikeAtAnyDecimals,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "even 9 decimals print different corners of the watertight solid alike; save "
                       "it as STL binary instead")},
    {StlAsciiTooFewDecimals,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "with %1 decimals STL ASCII prints different corners of the watertight solid "
                       "alike; at least %2 decimals are needed")},

    // the watertight solid and its simplification
    {SolidPictureTooThin,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "a picture one pixel wide or high has no area for a watertight solid")},
    {SolidCannotMergeFlatRuns,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "a watertight solid cannot merge flat runs (the optimisation); turn it off")},
    {SolidWouldBeEmpty,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "every cell of the picture is white and left out, so the watertight solid "
                       "would be empty")},
    {SolidNoThicknessEmbossed,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the watertight solid has no thickness under the relief's lowest point; raise "
                       "the total depth")},
    {SolidNoThicknessEngraved,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the watertight solid has no thickness under the relief's lowest point; raise "
                       "the total depth above the relief depth")},
    {SolidTooManyVertices,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the watertight solid has more vertices than a mesh can number (%1)")},
    {SimplifyTooManyPixels,
     QT_TRANSLATE_NOOP("korvante::Problem", "the picture has too many pixels to simplify")},
    {SimplifyBudgetTakenByFrame,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the walls, ring and bottom of this solid alone need %1 triangles; a budget of "
                       "%2 triangles leaves nothing for the relief")},
    {SimplifyBudgetTooSmall,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "this solid needs at least %1 triangles to keep its edge; a budget of %2 "
                       "triangles is too small")},

    // a B-spline surface fitted to the relief
    {FitPictureTooThin,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "a picture one pixel wide or high has no area to fit a surface to")},
    {FitLeftOutCells,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "fitting a surface to a picture with left-out white or no-data cells is not "
                       "possible yet")},

    // reading a mesh to check it
    {MeshLineCoordinateMissing,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: a coordinate is missing")},
    {MeshLineNotANumber, QT_TRANSLATE_NOOP("korvante::Problem", "line %1: \"%2\" is not a number")},
    {MeshLineVertexOutsideFacet,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: a vertex outside a facet")},
    {MeshLineFacetTooManyVertices,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: a facet with more than three vertices")},
    {MeshLineFacetVertexCount,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: a facet with %2 vertices")},
    {MeshLineKeywordUnknown,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: \"%2\" where an STL keyword belongs")},
    {MeshLineNotAVertexNumber,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: \"%2\" is not a vertex number")},
    {MeshLineVertexMissing,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: vertex %2 does not exist")},
    {MeshLineFaceTooFewVertices,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: a face with fewer than three vertices")},
    {MeshLineVertexWithoutNumber,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: a vertex without a number in \"%2\"")},
    {MeshLineTriangleVertexMissing,
     QT_TRANSLATE_NOOP("korvante::Problem", "line %1: a triangle naming a vertex that does not exist")},
    {MeshEndsInsideFacet, QT_TRANSLATE_NOOP("korvante::Problem", "the file ends inside a facet")},
    {MeshTooShortForStl, QT_TRANSLATE_NOOP("korvante::Problem", "is too short for an STL file")},
    {MeshStlEndsEarly, QT_TRANSLATE_NOOP("korvante::Problem", "ends after %1 of its %2 triangles")},
    {MeshPackageOutOfMemory,
     QT_TRANSLATE_NOOP("korvante::Problem", "out of memory reading the 3MF package")},
    {MeshPackageEntryMissing,
     QT_TRANSLATE_NOOP("korvante::Problem", "the 3MF package has no readable \"%1\" (%2)")},
    {MeshPackageEntryUnreadable,
     QT_TRANSLATE_NOOP("korvante::Problem", "cannot read \"%1\" in the 3MF package (%2)")},
    {MeshPackageXmlMalformed,
     QT_TRANSLATE_NOOP("korvante::Problem", "\"%1\" is not well-formed XML (line %2: %3)")},
    {MeshPackageWithoutModel,
     QT_TRANSLATE_NOOP("korvante::Problem", "is a ZIP archive without a 3D model (no \"%1\")")},
    {MeshPackageUnreadable,
     QT_TRANSLATE_NOOP("korvante::Problem", "is not a readable 3MF package (%1)")},
    {MeshFileEmpty, QT_TRANSLATE_NOOP("korvante::Problem", "is empty")},
    {MeshLineTooLong,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "line %1 is longer than %2 bytes, more than any mesh file needs")},
    {MeshPackageTokenTooLong,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "\"%1\" in the 3MF package has a name, number or tag longer than %3 bytes "
                       "at line %2, more than any model needs")},
    {MeshPipedPackageTooLarge,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the 3MF package read from a pipe is larger than %1 bytes; save it as a file "
                       "and check the file")},
    {MeshPackageEntryTooLarge,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "\"%1\" in the 3MF package unpacks to more than %2 bytes, far more than "
                       "its packed size; no model is packed that tightly")},
    {MeshPackageTooDeep,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "\"%1\" in the 3MF package nests elements more than %3 levels deep at line %2, "
                       "deeper than any model")},
    {MeshOutOfMemory, QT_TRANSLATE_NOOP("korvante::Problem", "there is not enough memory to check it")},
    {MeshFormatUnknown, QT_TRANSLATE_NOOP("korvante::Problem", "is not an STL, 3MF or OBJ file")},
    {MeshFileCannotBeRead, QT_TRANSLATE_NOOP("korvante::Problem", "cannot read the file")},
    {MeshFileIsAFolder, QT_TRANSLATE_NOOP("korvante::Problem", "is a folder, not a mesh file")},
    {MeshFileCannotBeOpened, QT_TRANSLATE_NOOP("korvante::Problem", "cannot open the file")},
    {MeshTooManyVertices,
     QT_TRANSLATE_NOOP("korvante::Problem", "the mesh has more vertices than can be checked")},

    // a lithophane
    {LithophanePictureTooSmall,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "a lithophane of this shape needs a picture at least %1 pixels wide and 2 "
                       "high")},
    {LithophaneRadiusTooSmall,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the plate bends round a radius of %1, no more than the %2 of its thickest "
                       "part inside it; widen the picture or choose a smaller angle")},
    {CalibrationTooFewSteps,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "only %1 of the wedge's %3 steps show neither pure white nor pure black, "
                       "and a fit needs %2; photograph it again with less or more light")},
    {CalibrationNoFalloff,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "the steps do not grow darker with thickness; crop the photo to the "
                       "wedge's steps, lit from behind")},

    // a relief at true scale
    {TrueScaleNeedsCellSize,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "a depth at true scale needs an elevation grid whose cell size is known in a "
                       "unit of length (an ESRI ASCII grid, or a GeoTIFF with a pixel scale in a "
                       "projected system)")},
    {TrueScaleDepthOutOfRange,
     QT_TRANSLATE_NOOP("korvante::Problem",
                       "at %1 times true scale the relief depth would be %2 %3, outside %4..%5; "
                       "choose another exaggeration or width")},

    // the desktop's 3D preview
    {OpenGlUnavailable, QT_TRANSLATE_NOOP("korvante::Problem", "Error initialising OpenGL")},
};

// problemTemplate() indexes the table by id: a line added out of order or
// left out must not compile.
constexpr bool inIdOrder()
{
    // Row i must carry the id whose value is i, so a row out of place, doubled or missing shifts
    // every later row and fails here.
    for (std::size_t i = 0; i < std::size(kTemplates); ++i)
        if (static_cast<std::size_t>(kTemplates[i].id) != i)
            return false;
    // Ids equal to their indices are distinct and run from 0 to size - 1, so matching
    // kProblemCount means no id past the last row goes without one. An id added at the enum's end
    // but not to the table leaves every row in place, and is caught only by this count.
    return kProblemCount == std::size(kTemplates);
}
// Evaluated while compiling, so a mismatch stops the build instead of showing the wrong text for
// an id at run time.
static_assert(inIdOrder(), "kTemplates must list every ProblemId once, in the order of the enum");

}  // namespace

// The whole table, one row per ProblemId in id order. It is a span over an array of static storage
// duration, so it stays valid wherever it is kept.
std::span<const ProblemTemplate> problemTemplates() { return kTemplates; }

// No range test is made: id is taken to be one of the enum's values, and the static_assert above
// guarantees such an id's index holds its own row. The text comes back with its markers unfilled.
const char* problemTemplate(ProblemId id) { return kTemplates[static_cast<std::size_t>(id)].english; }

// Copies templateText, replacing each '%' followed by a digit 1..9 with arguments[digit - 1]. E.g.
// "its size of %1 x %2 pixels" with {"70000", "500"} gives "its size of 70000 x 500 pixels". Only
// one digit is read, so "%12" becomes the first argument followed by 2. Arguments are appended,
// never rescanned, so a "%1" inside an argument stays as written.
std::string fillInProblem(std::string_view templateText, const std::vector<std::string>& arguments)
{
    std::string out;
    // A starting size only: arguments may be longer than the two-character markers they replace,
    // and the string grows past this as needed.
    out.reserve(templateText.size());
    for (std::size_t i = 0; i < templateText.size(); ++i) {
        const char c = templateText[i];
        // Testing i + 1 < size keeps the look at the next character inside the text, so a '%' as
        // the last character is copied as it is, and so is "%0".
        if (c == '%' && i + 1 < templateText.size() && templateText[i + 1] >= '1' &&
            templateText[i + 1] <= '9') {
            // Markers are placed by number, not by position: "line %1: \"%3\" is no valid value
            // for %2" takes arguments[0], then arguments[2], then arguments[1]. '1' maps to index
            // 0 and '9' to index 8, so at most nine arguments can be placed.
            const auto n = static_cast<std::size_t>(templateText[i + 1] - '1');
            // With fewer arguments than the digit asks for, nothing is replaced: the '%' falls
            // through to be copied and the digit follows on the next pass, so "%3" with two
            // arguments stays "%3".
            if (n < arguments.size()) {
                out += arguments[n];
                // Together with the loop's own ++i, this steps over both the '%' and its digit.
                ++i;
                continue;
            }
        }
        // Every character that is not part of a filled marker is copied once, in order.
        out += c;
    }
    return out;
}

// For ProgramMistake, whose template is "%1", the result is its first argument alone, or "%1"
// itself when it has no arguments.
std::string Problem::english() const { return fillInProblem(problemTemplate(id_), arguments_); }

}  // namespace korvante
