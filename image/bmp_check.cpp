#include "image/bmp_check.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>

#include "image/picture_error.h"

namespace korvante {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;
constexpr std::uint32_t kOs2CoreHeader = 12;
constexpr std::uint32_t kOs2V2Header = 64;

std::uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }

std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t S32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }

struct BmpHeader {
    std::uint32_t pixelOffset = 0;
    std::int64_t width = 0;
    std::int64_t height = 0;  // absolute value; negative heights mean top-down
    std::uint32_t bitCount = 0;
    std::uint32_t compression = kRgb;
};

bool knownHeaderSize(std::uint32_t size)
{
    switch (size) {
    case 12: case 40: case 52: case 56: case 64: case 108: case 124:
        return true;
    default:
        return false;
    }
}

BmpHeader readHeader(const std::string& path, std::ifstream& in)
{
    unsigned char b[14 + 40] = {};
    in.read(reinterpret_cast<char*>(b), sizeof b);
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got < 14 + 4)
        throw pictureError(path, "the BMP file is truncated inside its header");
    BmpHeader h;
    h.pixelOffset = U32(b + 10);
    const std::uint32_t infoSize = U32(b + 14);
    if (!knownHeaderSize(infoSize))
        throw pictureError(path, "the BMP header has an unknown layout (size " +
                                     std::to_string(infoSize) + ")");
    const std::size_t needed = 14 + (infoSize == kOs2CoreHeader ? 12 : 40);
    if (got < needed)
        throw pictureError(path, "the BMP file is truncated inside its header");
    if (infoSize == kOs2CoreHeader) {
        h.width = U16(b + 18);
        h.height = U16(b + 20);
        h.bitCount = U16(b + 24);
    } else {
        h.width = S32(b + 18);
        h.height = std::llabs(static_cast<long long>(S32(b + 22)));
        h.bitCount = U16(b + 28);
        h.compression = U32(b + 30);
        if (infoSize == kOs2V2Header && h.compression >= kBitFields)
            h.compression = std::numeric_limits<std::uint32_t>::max();  // OS/2 Huffman, RLE24
    }
    return h;
}

// Walks the run-length stream without storing it; the stream is complete once
// it reaches the end-of-bitmap code or has closed every row.
bool rleStreamComplete(std::ifstream& in, std::int64_t rows, bool fourBit)
{
    std::streambuf& buf = *in.rdbuf();
    const auto next = [&buf]() { return buf.sbumpc(); };
    constexpr auto eof = std::char_traits<char>::eof();
    std::int64_t row = 0;
    while (row < rows) {
        const int count = next();
        const int code = next();
        if (count == eof || code == eof)
            return false;
        if (count != 0)
            continue;
        if (code == 0) {
            ++row;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            const int dx = next();
            const int dy = next();
            if (dx == eof || dy == eof)
                return false;
            row += dy;
        } else {
            std::int64_t bytes = fourBit ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            for (; bytes > 0; --bytes)
                if (next() == eof)
                    return false;
        }
    }
    return true;
}

}  // namespace

void checkBmpFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw pictureError(path, "the file cannot be opened", systemErrorOf(errno));
    in.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);

    const BmpHeader h = readHeader(path, in);
    checkPictureSize(path, h.width, h.height);
    if (h.pixelOffset >= fileSize)
        throw pictureError(path, "the BMP file is truncated before its pixel data");

    const bool rle = (h.compression == kRle8 && h.bitCount == 8) ||
                     (h.compression == kRle4 && h.bitCount == 4);
    if (rle) {
        in.seekg(h.pixelOffset);
        if (!rleStreamComplete(in, h.height, h.compression == kRle4))
            throw pictureError(path, "the BMP file is truncated inside its pixel data");
        return;
    }
    const bool plain = h.compression == kRgb || h.compression == kBitFields ||
                       h.compression == kAlphaBitFields;
    if (!plain || h.bitCount == 0 || h.bitCount > 32)
        return;  // QImage decides whether it can read this kind
    const std::uint64_t rowBytes = (static_cast<std::uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
    if (h.pixelOffset + rowBytes * static_cast<std::uint64_t>(h.height) > fileSize)
        throw pictureError(path, "the BMP file is truncated inside its pixel data");
}

}  // namespace korvante
