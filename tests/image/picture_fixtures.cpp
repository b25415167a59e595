/*
 * Builds picture files in memory for decoder tests. Bitmaps are assembled byte by byte: headers()
 * writes the file and info headers with a zero size field, a palette and pixel rows follow, and
 * finishFile() patches in the total size, so it must run after the last byte is appended. JPEGs
 * are written through libjpeg's memory destination, PNGs through libpng into a Bytes via a write
 * callback, and pngHeaderAnnouncing rewrites the IHDR of a PNG saved by Qt. withPngChunk walks the
 * chunk lengths to splice a chunk in before the first IDAT.
 */
#include "picture_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace korvante::test {

// Reads the whole file in binary mode, byte for byte, without any newline translation.
Bytes readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

// Bitmap fields are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
void put16(Bytes& b, std::uint32_t v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

// Two little-endian halves, low half first, so 0x11223344 is stored as 44 33 22 11.
void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Bitmap rows are padded to a multiple of 4 bytes, counted from rowStart: 13 pixels at 24 bits
// take 39 bytes and get one zero byte, while 400 pixels take 1200 bytes and get none.
void padRow(Bytes& b, std::size_t rowStart)
{
    while ((b.size() - rowStart) % 4 != 0)
        b.push_back(0);
}

// file header and 40-byte info header; the pixel offset follows the palette
// and the masks, the file size field is filled at the end.
Bytes headers(int width, int height, int bits, std::uint32_t compression,
              std::size_t paletteEntries, const std::vector<std::uint32_t>& masks)
{
    Bytes b{'B', 'M'};
    // File size placeholder; finishFile() fills it once the whole file is built.
    put32(b, 0);
    put32(b, 0);
    // Pixel data offset. An 8-bit palette of 256 entries gives 14 + 40 + 1024 = 1078.
    put32(b, static_cast<std::uint32_t>(14 + 40 + masks.size() * 4 + paletteEntries * 4));
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    // Negative when the rows are stored top-down; see height() below.
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bits));
    put32(b, compression);
    put32(b, 0);
    put32(b, 2835);
    put32(b, 2835);
    put32(b, static_cast<std::uint32_t>(paletteEntries));
    put32(b, 0);
    // Masks follow the 40-byte header directly, which is why the offset above counts them before
    // the palette.
    for (std::uint32_t m : masks)
        put32(b, m);
    return b;
}

// Each entry takes 4 bytes, in blue, green, red order, followed by a zero byte.
void putPalette(Bytes& b, const std::vector<Rgb>& palette)
{
    for (const Rgb& c : palette) {
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
}

void finishFile(Bytes& b)
{
    // Stores the total length at bytes 2 to 5, little-endian, so this must be the last step.
    const auto size = static_cast<std::uint32_t>(b.size());
    for (int i = 0; i < 4; ++i)
        b[2 + i] = (size >> (8 * i)) & 0xFF;
}

// stored order of the rows: bottom row first unless top-down.
template <typename Row>
std::vector<const Row*> storedOrder(const std::vector<Row>& rows, bool topDown)
{
    // Pointers avoid copying the rows; a bottom-up file stores the last row first, hence the
    // reversal.
    std::vector<const Row*> order;
    for (const Row& r : rows)
        order.push_back(&r);
    if (!topDown)
        std::reverse(order.begin(), order.end());
    return order;
}

int height(std::size_t rows, bool topDown)
{
    // A negative bitmap height marks top-down storage.
    return topDown ? -static_cast<int>(rows) : static_cast<int>(rows);
}

std::uint32_t bits(std::uint8_t channel, int bits)
{
    // Only the two ends of the scale map exactly onto a narrow field: 255 at 6 bits gives 63, and
    // 0 gives 0.
    if (channel != 0 && channel != 255)
        throw std::invalid_argument("16-bit fixtures take channels 0 or 255 only");
    return channel ? (1u << bits) - 1 : 0;
}

Bytes words16(const RgbRows& rows, std::uint32_t compression, const std::vector<std::uint32_t>& masks,
              int greenBits)
{
    const int width = static_cast<int>(rows.at(0).size());
    Bytes b = headers(width, static_cast<int>(rows.size()), 16, compression, 0, masks);
    for (const auto* row : storedOrder(rows, false)) {
        const std::size_t start = b.size();
        for (const Rgb& c : *row)
            put16(b, (bits(c.r, 5) << (5 + greenBits)) | (bits(c.g, greenBits) << 5) | bits(c.b, 5));
        padRow(b, start);
    }
    finishFile(b);
    return b;
}

}  // namespace

Bytes indexedBmp(int bits, const std::vector<Rgb>& palette, const IndexRows& rows, bool topDown)
{
    const int width = static_cast<int>(rows.at(0).size());
    Bytes b = headers(width, height(rows.size(), topDown), bits, 0, palette.size(), {});
    putPalette(b, palette);
    // Pixels per byte: 1 at 8 bits, 2 at 4 bits, 8 at 1 bit.
    const int perByte = 8 / bits;
    for (const auto* row : storedOrder(rows, topDown)) {
        const std::size_t start = b.size();
        for (int x = 0; x < width; x += perByte) {
            std::uint8_t byte = 0;
            for (int k = 0; k < perByte; ++k) {
                // The last byte of a row whose width is not a multiple of perByte is filled out
                // with index 0.
                const std::uint8_t index = x + k < width ? (*row)[x + k] : 0;
                // The first pixel takes the high bits: at 4 bits, k = 0 shifts by 4 and k = 1 by
                // 0.
                byte |= index << (8 - bits * (k + 1));
            }
            b.push_back(byte);
        }
        padRow(b, start);
    }
    finishFile(b);
    return b;
}

Bytes rleBmp(int bits, const std::vector<Rgb>& palette, const IndexRows& rows)
{
    const int width = static_cast<int>(rows.at(0).size());
    // Compression 1 is RLE8 and 2 is RLE4.
    Bytes b = headers(width, static_cast<int>(rows.size()), bits, bits == 8 ? 1 : 2,
                      palette.size(), {});
    putPalette(b, palette);
    int stored = 0;
    for (const auto* row : storedOrder(rows, false)) {
        // Every second stored row uses absolute mode. That mode needs at least 3 pixels, since
        // counts 0 to 2 after a zero byte are escape codes.
        const bool absolute = (stored++ % 2 == 1) && width >= 3;
        if (absolute) {
            const std::size_t start = b.size();
            b.push_back(0);
            b.push_back(static_cast<std::uint8_t>(width));
            if (bits == 8) {
                b.insert(b.end(), row->begin(), row->end());
            } else {
                for (int x = 0; x < width; x += 2)
                    b.push_back(((*row)[x] << 4) | (x + 1 < width ? (*row)[x + 1] : 0));
            }
            // An absolute run is padded to an even length counted from its 0 escape byte: 8 bits
            // and width 5 give 2 + 5 = 7 bytes, so one zero is added.
            if ((b.size() - start) % 2 != 0)
                b.push_back(0);
        } else {
            for (int x = 0; x < width;) {
                int run = 1;
                while (x + run < width && (*row)[x + run] == (*row)[x])
                    ++run;
                b.push_back(static_cast<std::uint8_t>(run));
                // At 4 bits both nibbles carry the same index, so the run repeats a single colour.
                b.push_back(bits == 8 ? (*row)[x] : ((*row)[x] << 4) | (*row)[x]);
                x += run;
            }
        }
        // 0 0 ends a line.
        b.push_back(0);
        b.push_back(0);
    }
    // 0 1 ends the bitmap.
    b.push_back(0);
    b.push_back(1);
    finishFile(b);
    return b;
}

Bytes rleBmpWithStream(int bits, const std::vector<Rgb>& palette, int width, int height,
                       const Bytes& stream)
{
    Bytes b = headers(width, height, bits, bits == 8 ? 1 : 2, palette.size(), {});
    putPalette(b, palette);
    // The stream goes in unchanged, with no end-of-line or end-of-bitmap codes added.
    b.insert(b.end(), stream.begin(), stream.end());
    finishFile(b);
    return b;
}

Bytes trueColourBmp(int bits, const RgbRows& rows, bool topDown)
{
    const int width = static_cast<int>(rows.at(0).size());
    Bytes b = headers(width, height(rows.size(), topDown), bits, 0, 0, {});
    for (const auto* row : storedOrder(rows, topDown)) {
        const std::size_t start = b.size();
        for (const Rgb& c : *row) {
            // Pixels are stored as blue, green, red; at 32 bits a zero fourth byte follows.
            b.insert(b.end(), {c.b, c.g, c.r});
            if (bits == 32)
                b.push_back(0);
        }
        padRow(b, start);
    }
    finishFile(b);
    return b;
}

// Compression 0 at 16 bits implies the 5-5-5 layout, so no masks are written.
Bytes rgb555Bmp(const RgbRows& rows) { return words16(rows, 0, {}, 5); }

// Compression 3 (BI_BITFIELDS) with explicit red, green and blue masks.
Bytes rgb565Bmp(const RgbRows& rows) { return words16(rows, 3, {0xF800, 0x07E0, 0x001F}, 6); }

Bytes rgbxMasks32Bmp(const RgbRows& rows)
{
    const int width = static_cast<int>(rows.at(0).size());
    Bytes b = headers(width, static_cast<int>(rows.size()), 32, 3, 0,
                      {0xFF000000, 0x00FF0000, 0x0000FF00});
    // 4-byte pixels keep every row aligned, so no padRow is needed.
    for (const auto* row : storedOrder(rows, false))
        for (const Rgb& c : *row)
            put32(b, (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8));
    finishFile(b);
    return b;
}

Bytes os2Bmp(const RgbRows& rows)
{
    const int width = static_cast<int>(rows.at(0).size());
    Bytes b{'B', 'M'};
    put32(b, 0);
    put32(b, 0);
    // The pixel offset is 14 + 12: the OS/2 header has 16-bit width and height fields and no
    // compression or palette-count fields.
    put32(b, 14 + 12);
    put32(b, 12);
    put16(b, static_cast<std::uint32_t>(width));
    put16(b, static_cast<std::uint32_t>(rows.size()));
    put16(b, 1);
    put16(b, 24);
    for (const auto* row : storedOrder(rows, false)) {
        const std::size_t start = b.size();
        for (const Rgb& c : *row)
            b.insert(b.end(), {c.b, c.g, c.r});
        padRow(b, start);
    }
    finishFile(b);
    return b;
}

Bytes bmpHeaderOnly(std::int32_t width, std::int32_t height)
{
    // No pixel data follows, so the file is only the 54 bytes of headers, whatever size they
    // announce.
    Bytes b = headers(width, height, 24, 0, 0, {});
    finishFile(b);
    return b;
}

Bytes encodeJpeg(int width, int height, int components, const Bytes& samples,
                 const JpegOptions& options)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates buffer and sets size when compression finishes; it is copied out and freed
    // with free() below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    // The colour space must be set before jpeg_set_defaults, which chooses its defaults from it.
    info.in_color_space = components == 1   ? JCS_GRAYSCALE
                          : components == 3 ? JCS_RGB
                          : components == 4 ? JCS_CMYK
                                            : JCS_UNKNOWN;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.quality, TRUE);
    // Sampling factors of 1 on every component turn chroma subsampling off.
    if (options.fullChroma)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (options.progressive)
        jpeg_simple_progression(&info);
    info.arith_code = options.arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * components);
    while (info.next_scanline < info.image_height) {
        const std::size_t offset = static_cast<std::size_t>(info.next_scanline) * row.size();
        // samples must hold width * height * components bytes, row by row; each scanline is copied
        // from its offset.
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(offset), row.size(), row.begin());
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&info, &pointer, 1);
    }
    jpeg_finish_compress(&info);
    // Copied out before destroying the compressor, since buffer holds the output.
    Bytes result(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return result;
}

namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    // Bitwise reflected CRC-32, as PNG chunks use; 0u - (crc & 1u) is all ones when the low bit is
    // set, applying the polynomial only then.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = (v >> (24 - 8 * i)) & 0xFF;
}

}  // namespace

Bytes pngHeaderAnnouncing(std::uint32_t width, std::uint32_t height)
{
    // Qt writes a valid 8x8 PNG; only its IHDR is rewritten afterwards, so the pixel data stays
    // 8x8.
    QImage image(8, 8, QImage::Format_Grayscale8);
    image.fill(100);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    Bytes b(data.begin(), data.end());
    // signature (8), IHDR length (4), "IHDR" (4), width, height, ..., CRC over type and data.
    putBigEndian(b, 16, width);
    putBigEndian(b, 20, height);
    // The CRC covers 17 bytes from offset 12 (4 of type and 13 of IHDR data) and sits right after
    // them at 12 + 17 = 29.
    putBigEndian(b, 29, crc32(b.data() + 12, 17));
    return b;
}

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the out vector set by png_set_write_fn in encodePng.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Only a mistake in a test's own picture gets here; libpng cannot be left
// by an exception.
[[noreturn]] void pngWriteFailed(png_structp, png_const_charp message)
{
    std::fprintf(stderr, "libpng cannot write the test picture: %s\n", message);
    std::abort();
}

}  // namespace

Bytes encodePng(int width, int height, const PngKind& kind, std::uint32_t seed)
{
    Bytes out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngWriteFailed, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendToBytes, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 kind.bitDepth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Largest sample value: 15 at 4 bits, 65535 at 16.
    const int maxSample = (1 << kind.bitDepth) - 1;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
        // A palette with one entry per possible index, e.g. 16 at 4 bits; the byte casts wrap the
        // larger products.
        for (int i = 0; i <= maxSample; ++i)
            palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(i * 91 + 5),
                               static_cast<png_byte>(i % 3 == 0 ? i * 37 : 255 - i)});
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
        if (kind.transparency) {
            // Alphas are given for at most the first three entries: 0, 100 and 200.
            for (std::size_t i = 0; i < palette.size() && i < 3; ++i)
                alphas.push_back(static_cast<png_byte>(i * 100));
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
        }
    } else if (kind.transparency) {
        png_color_16 key{};
        // The key is sample value 1, masked to the bit depth (1 at 1 bit).
        key.gray = static_cast<png_uint_16>(1 & maxSample);
        key.red = key.green = key.blue = static_cast<png_uint_16>(1 & maxSample);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Row size comes from libpng after the header is set, so packed depths and 16-bit samples are
    // counted correctly.
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<Bytes> rows(static_cast<std::size_t>(height), Bytes(rowBytes));
    std::uint32_t state = seed;
    for (auto& row : rows)
        for (auto& byte : row) {
            state = state * 1103515245u + 12345u;
            byte = static_cast<std::uint8_t>(state >> 23);
            // A few samples equal to the colour key, so that it matters.
            if ((state >> 8) % 5 == 0)
                byte = kind.bitDepth >= 8 ? (kind.bitDepth == 16 ? 0 : 1) : 0x55;
        }
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    // Given every row at once, libpng writes the Adam7 passes itself when interlaced.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes withPngChunk(Bytes b, const char* type, const Bytes& data, std::int64_t length)
{
    // Skips the 8-byte signature to reach the first chunk.
    std::size_t at = 8;
    while (std::string(reinterpret_cast<const char*>(b.data() + at + 4), 4) != "IDAT") {
        const std::uint32_t n = (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
                                (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
        // Each chunk takes 4 bytes of length, 4 of type, n of data and 4 of CRC.
        at += 12 + n;
    }
    // The 4 leading bytes are the length, filled in just below.
    Bytes chunk(4);
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    putBigEndian(chunk, 0, static_cast<std::uint32_t>(length >= 0 ? length
                                                                  : static_cast<std::int64_t>(data.size())));
    // The CRC covers type and data but not the length, so a replaced length leaves the CRC
    // matching the data.
    const std::uint32_t crc = crc32(chunk.data() + 4, chunk.size() - 4);
    chunk.resize(chunk.size() + 4);
    putBigEndian(chunk, chunk.size() - 4, crc);
    // Inserted at the start of the first IDAT, so the chunk precedes all image data.
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
    return b;
}

}  // namespace korvante::test
