/*
 * Checks a BMP file in memory before any decoder sees it. readHeader takes the layout from the
 * file header and the info header, and checkSupported refuses compressions, bit depths and
 * palettes this program cannot decode. checkBmp then makes sure the pixel data the header promises
 * lies within the bytes. Run-length pictures are proved by walking their stream, uncompressed ones
 * by the padded row size times the height.
 */
#include "image/bmp_check.h"

#include <cstdlib>
#include <limits>

#include "image/picture_error.h"

namespace korvante {

namespace {

// These are the compression codes as the info header stores them; kOs2Compression is not a file
// value but a marker that readHeader sets.
constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kJpeg = 4;
constexpr std::uint32_t kPng = 5;
constexpr std::uint32_t kAlphaBitFields = 6;
constexpr std::uint32_t kOs2Compression = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kOs2CoreHeader = 12;
constexpr std::uint32_t kOs2V2Header = 64;

// Each field is read little-endian, as BMP stores it; the caller must make sure the bytes exist.
std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t S32(const std::uint8_t* p) { return static_cast<std::int32_t>(U32(p)); }

// These are the only info header sizes accepted; any other size stops the check before the rest of
// the fields are read.
bool knownHeaderSize(std::uint32_t size)
{
    switch (size) {
    case 12: case 40: case 52: case 56: case 64: case 108: case 124:
        return true;
    default:
        return false;
    }
}

BmpLayout readHeader(std::span<const std::uint8_t> bytes, const std::string& path)
{
    // The first 18 bytes cover the 14-byte file header and the 4-byte size at the start of the
    // info header.
    if (bytes.size() < 14 + 4)
        throw pictureError(path, ProblemId::BmpTruncatedInHeader);
    const std::uint8_t* b = bytes.data();
    BmpLayout h;
    h.pixelOffset = U32(b + 10);
    h.infoSize = U32(b + 14);
    if (!knownHeaderSize(h.infoSize))
        throw pictureError(path, Problem(ProblemId::BmpHeaderLayoutUnknown, h.infoSize));
    // The 12-byte core header is read whole; for the others only the first 40 bytes are read, so
    // bytes past these need not be present here.
    const std::size_t needed = 14 + (h.infoSize == kOs2CoreHeader ? 12 : 40);
    if (bytes.size() < needed)
        throw pictureError(path, ProblemId::BmpTruncatedInHeader);
    if (h.infoSize == kOs2CoreHeader) {
        // The core header stores width and height as unsigned 16-bit values and has no fields for
        // compression or palette count.
        h.width = U16(b + 18);
        h.height = U16(b + 20);
        h.bitCount = U16(b + 24);
    } else {
        h.width = S32(b + 18);
        const std::int32_t height = S32(b + 22);
        // A negative height marks rows stored top to bottom, and the height kept is its magnitude:
        // -200 gives 200 with topDown set.
        h.topDown = height < 0;
        h.height = std::llabs(static_cast<long long>(height));
        h.bitCount = U16(b + 28);
        h.compression = U32(b + 30);
        // In the 64-byte header, codes 3 and above all become the marker, which checkSupported
        // refuses.
        if (h.infoSize == kOs2V2Header && h.compression >= kBitFields)
            h.compression = kOs2Compression;  // OS/2 Huffman, RLE24
        h.colourCount = U32(b + 46);
    }
    // A palette count of 0 stands for the full palette of the depth: 8 bits give 1 << 8 = 256
    // entries.
    if (h.bitCount <= 8 && h.colourCount == 0)
        h.colourCount = 1u << h.bitCount;
    return h;
}

// What this program cannot decode, said before any decoder guesses.
void checkSupported(const BmpLayout& h, const std::string& path)
{
    switch (h.compression) {
    case kJpeg:
        throw pictureError(path, ProblemId::BmpJpegCompressed);
    case kPng:
        throw pictureError(path, ProblemId::BmpPngCompressed);
    case kOs2Compression:
        throw pictureError(path, ProblemId::BmpOs2Compressed);
    case kRgb: case kRle8: case kRle4: case kBitFields: case kAlphaBitFields:
        break;
    default:
        throw pictureError(path, Problem(ProblemId::BmpCompressionUnknown, h.compression));
    }
    switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        throw pictureError(path, Problem(ProblemId::BmpBitCountUnsupported, h.bitCount));
    }
    if ((h.compression == kRle8 && h.bitCount != 8) || (h.compression == kRle4 && h.bitCount != 4))
        throw pictureError(path, Problem(ProblemId::BmpRunLengthBitCount, h.bitCount));
    // A pixel index of at most 8 bits can reach no more than 256 entries.
    if (h.bitCount <= 8 && h.colourCount > 256)
        throw pictureError(path, Problem(ProblemId::BmpPaletteTooLarge, h.colourCount));
}

// Walks the run-length stream; it is complete once it reaches the
// end-of-bitmap code or has closed every row.
bool rleStreamComplete(std::span<const std::uint8_t> data, std::int64_t rows, bool fourBit)
{
    std::size_t at = 0;
    const auto left = [&](std::size_t n) { return data.size() - at >= n; };
    std::int64_t row = 0;
    while (row < rows) {
        if (!left(2))
            return false;
        const std::uint8_t count = data[at];
        const std::uint8_t code = data[at + 1];
        at += 2;
        // Each code is a byte pair, and a nonzero count repeats one value. A zero count makes the
        // second byte an escape: 0 ends a row, 1 ends the bitmap, 2 moves by the next dx, dy pair,
        // and 3 or more starts that many literal pixels.
        if (count != 0)
            continue;
        if (code == 0) {
            ++row;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (!left(2))
                return false;
            // Only the dy byte moves the row count; dx stays within the row.
            row += data[at + 1];
            at += 2;
        } else {
            // Literal pixels take one byte each at 8 bits and half a byte at 4 bits, rounded up,
            // then padded to an even count: 5 pixels at 4 bits take 3 bytes, padded to 4.
            std::size_t bytes = fourBit ? (code + 1u) / 2 : code;
            bytes += bytes & 1;
            if (!left(bytes))
                return false;
            at += bytes;
        }
    }
    return true;
}

}  // namespace

bool BmpLayout::runLength() const
{
    return (compression == kRle8 && bitCount == 8) || (compression == kRle4 && bitCount == 4);
}

BmpLayout checkBmp(std::span<const std::uint8_t> bytes, const std::string& path)
{
    const BmpLayout h = readHeader(bytes, path);
    checkSupported(h, path);
    checkPictureSize(path, h.width, h.height);
    const std::uint64_t fileSize = bytes.size();
    // An offset at or past the end of the file leaves no pixel data at all.
    if (h.pixelOffset >= fileSize)
        throw pictureError(path, ProblemId::BmpTruncatedBeforePixels);

    if (h.runLength()) {
        if (!rleStreamComplete(bytes.subspan(h.pixelOffset), h.height, h.compression == kRle4))
            throw pictureError(path, ProblemId::BmpTruncatedInPixels);
        return h;
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits make 120 bits, and (120 + 31)
    // / 32 * 4 = 16 bytes.
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    // Every row, not just the first, must fit between the pixel offset and the end of the file.
    if (h.pixelOffset + rowBytes * static_cast<std::uint64_t>(h.height) > fileSize)
        throw pictureError(path, ProblemId::BmpTruncatedInPixels);
    return h;
}

}  // namespace korvante
